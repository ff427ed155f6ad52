// Text on its way in and out: the older character sets of phones, UTF-8 to
// code page 437 with the closest letter for what it lacks, and the way back.
#include "exchange/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tellara {
namespace {

TEST(ExchangeCharset, Utf8BecomesCodePage437WithTheClosestLetterForWhatItLacks) {
  const struct {
    const char* utf8;
    const char* cp437;
    std::vector<Substitution> substitutions;
  } cases[] = {
      {"Ann Lee", "Ann Lee", {}},
      // Letters code page 437 has: é 130, Ñ 165, ß 225, ½ 171.
      {"Jos\xC3\xA9 N\xC3\xB1"
       "o \xC3\x9F \xC2\xBD",
       "Jos\x82 N\xA4o \xE1 \xAB",
       {}},
      // Letters it lacks: the letter without its accent.
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xA2"
       "dz",
       {{"\xC5\x81", "L"}, {"\xC5\xBA", "z"}}},
      {"\xC3\x83o Jo\xC3\xA3o", "Ao Joao", {{"\xC3\x83", "A"}, {"\xC3\xA3", "a"}}},
      {"\xC5\x92uvre", "OEuvre", {{"\xC5\x92", "OE"}}},
      // A decomposed é (e and the combining acute) is the letter é.
      {"Rene\xCC\x81", "Ren\x82", {}},
      // Typographic quotes and dashes become plain ones; others "?", once each.
      {"O\xE2\x80\x99"
       "Brien \xE2\x80\x93 \xE2\x82\xAC\xE2\x82\xAC",
       "O'Brien - ??",
       {{"\xE2\x80\x99", "'"}, {"\xE2\x80\x93", "-"}, {"\xE2\x82\xAC", "?"}}},
      // Glyphs of the control codes never come back as control codes.
      {"\xE2\x99\xAA\xE2\x96\xBA", "??", {{"\xE2\x99\xAA", "?"}, {"\xE2\x96\xBA", "?"}}},
      // Line ends and tabs are blanks; CR LF is one.
      {"one\r\ntwo\tthree\nfour", "one two three four", {}},
  };
  for (const auto& c : cases) {
    std::vector<Substitution> substitutions;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &substitutions), c.cp437) << c.utf8;
    EXPECT_EQ(substitutions, c.substitutions) << c.utf8;
  }
}

TEST(ExchangeCharset, CodePage437GoesOutAsUtf8AndComesBackTheSame) {
  std::string every;
  for (int code = 32; code < 256; ++code) {
    if (code != 127) every += static_cast<char>(code);
  }
  const std::string utf8 = Cp437TextToUtf8(every);
  std::vector<Substitution> substitutions;
  EXPECT_EQ(Utf8ToCp437(utf8, &substitutions), every);
  EXPECT_TRUE(substitutions.empty());
  // A control byte a record should not hold leaves as its glyph, never raw.
  EXPECT_EQ(Cp437TextToUtf8("a\rb\x10"),
            "a\xE2\x99\xAA"
            "b\xE2\x96\xBA");
}

TEST(ExchangeCharset, OlderCharacterSetsAndBytesThatAreNotUtf8) {
  EXPECT_EQ(ToUtf8("Jos\xE9", Charset::latin1), "Jos\xC3\xA9");
  EXPECT_EQ(ToUtf8("\x93quoted\x94 \x80", Charset::windows1252),
            "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC");
  // UTF-8 expected but not given: read as Windows-1252.
  EXPECT_EQ(ToUtf8("M\xFCller \x96", Charset::utf8), "M\xC3\xBCller \xE2\x80\x93");
  EXPECT_EQ(ToUtf8("M\xC3\xBCller", Charset::utf8), "M\xC3\xBCller");
  bool known = true;
  EXPECT_EQ(CharsetNamed("iso-8859-1", &known), Charset::latin1);
  EXPECT_TRUE(known);
  EXPECT_EQ(CharsetNamed("Shift_JIS", &known), Charset::utf8);
  EXPECT_FALSE(known);
}

TEST(ExchangeCharset, FoldCaseMatchesBothCasesOfAccentedLetters) {
  EXPECT_EQ(FoldCase("m\x81ller"), "M\x9ALLER");  // müller
  EXPECT_EQ(FoldCase("M\x9ALLER"), "M\x9ALLER");
  EXPECT_EQ(FoldCase("\x82t\x82"), "\x90T\x90");  // été
}

}  // namespace
}  // namespace tellara
