// The text helpers: trimming with and without zero bytes, upper case and the
// numeric value of a text.
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace tellara {
namespace {

TEST(Text, TrimmingTakesBlanksOnlyAndCleaningZeroBytesToo) {
  const std::string zeros = std::string("\0 Ada\0 ", 7);
  EXPECT_EQ(TrimRight("  Ada  "), "  Ada");
  EXPECT_EQ(TrimLeft("  Ada  "), "Ada  ");
  EXPECT_EQ(Trim("  Ada Lovelace  "), "Ada Lovelace");
  EXPECT_EQ(Trim("     "), "");
  EXPECT_EQ(Trim(zeros), std::string("\0 Ada\0", 6)) << "a zero byte is no blank to Trim";
  EXPECT_EQ(CleanValue(zeros), "Ada");
  EXPECT_EQ(CleanValue(std::string("A\0B", 3)), "A B");
  EXPECT_EQ(Trim("\tAda\t"), "\tAda\t") << "nor is a tab";
}

TEST(Text, UpperCaseChangesTheLettersAToZOnly) {
  EXPECT_EQ(UpperCase("va 12345-ab"), "VA 12345-AB");
  EXPECT_EQ(UpperCase("M\x81ller {x}"), "M\x81LLER {X}") << "code page 437 bytes stay";
}

TEST(Text, NumericValueReadsSignAndDigitsUpToTheFirstOther) {
  const struct {
    const char* text;
    long value;
  } cases[] = {{"30", 30}, {"  7", 7}, {"-12", -12}, {"+5", 5},   {"12ab", 12}, {"1 2", 1},
               {"", 0},    {"x1", 0},  {" -", 0},    {"0007", 7}, {"\t5", 0}};
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tellara
