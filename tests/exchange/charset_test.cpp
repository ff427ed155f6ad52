// The character sets of phones and mail programs (through iconv, the older
// Western ones by table), UTF-16 read piece by piece, and comparing code
// page 437 text without regard to case.
#include "exchange/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace tellara {
namespace {

TEST(ExchangeCharset, CharsetsAreDecodedToUtf8) {
  const struct {
    const char* charset;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"ISO-8859-1", "Jos\xE9", "Jos\xC3\xA9"},
      {"windows-1252", "\x93quoted\x94 \x80", "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC"},
      // Bytes that are not UTF-8 where UTF-8 is expected: read as Windows-1252.
      {"", "M\xFCller \x96", "M\xC3\xBCller \xE2\x80\x93"},
      {"UTF-8", "M\xC3\xBCller", "M\xC3\xBCller"},
      // 表示: the first character's second byte is 0x5C, a backslash in ASCII.
      {"Shift_JIS", "\x95\x5C\x8E\xA6", "\xE8\xA1\xA8\xE7\xA4\xBA"},
      {"GB18030", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"iso-8859-7", "\xC5\xEB", "\xCE\x95\xCE\xBB"},
      {"Windows-1250", "\x8Akoda", "\xC5\xA0koda"},
      // A byte that is no character of the set.
      {"Shift_JIS", "a\x80z", "a\xEF\xBF\xBDz"},
  };
  for (const auto& c : cases) {
    bool known = false;
    EXPECT_EQ(ToUtf8(c.bytes, c.charset, &known), c.utf8) << c.charset;
    EXPECT_TRUE(known) << c.charset;
  }
  bool known = true;
  EXPECT_EQ(ToUtf8("M\xFCller", "X-NO-SUCH-SET", &known), "M\xC3\xBCller")
      << "an unknown set is read as UTF-8, else Windows-1252";
  EXPECT_FALSE(known);
}

TEST(ExchangeCharset, Utf16IsReadPieceByPieceWhateverThePiecesCut) {
  // "Aé€😀" in UTF-16 LE with its byte order mark; 😀 is a surrogate pair.
  const std::string le = std::string("\xFF\xFE", 2) + std::string("A\0\xE9\0\xAC\x20", 6) +
                         std::string("\x3D\xD8\x00\xDE", 4);
  const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  ASSERT_EQ(Utf16Order(le), "UTF-16LE");
  EXPECT_EQ(Utf16Order("\xFE\xFF"), "UTF-16BE");
  EXPECT_EQ(Utf16Order("BEGIN"), "");
  for (size_t cut = 1; cut < le.size(); ++cut) {
    Utf16Decoder decoder(Utf16Order(le));
    std::string out = decoder.Decode(std::string_view(le).substr(0, cut));
    out += decoder.Decode(std::string_view(le).substr(cut));
    out += decoder.Decode("");
    EXPECT_EQ(out, utf8) << "cut at " << cut;
  }
}

TEST(ExchangeCharset, FoldCaseMatchesBothCasesOfAccentedLetters) {
  EXPECT_EQ(FoldCase("m\x81ller"), "M\x9ALLER");  // müller
  EXPECT_EQ(FoldCase("M\x9ALLER"), "M\x9ALLER");
  EXPECT_EQ(FoldCase("\x82t\x82"), "\x90T\x90");  // été
}

}  // namespace
}  // namespace tellara
