// The older character sets of phones and mail services, and comparing code
// page 437 text without regard to case.
#include "exchange/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace tellara {
namespace {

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
