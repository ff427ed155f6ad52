// The text helpers: trimming with and without zero bytes, upper case, the
// numeric value of a text, and text made safe for a terminal.
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace tellara {
namespace {

TEST(Text, TrimmingTakesBlanksOnlyAndCleaningZeroBytesToo) {
  // The length 7 is given because a string built from the literal alone would end at its leading
  // zero byte.
  const std::string zeros = std::string("\0 Ada\0 ", 7);
  EXPECT_EQ(TrimRight("  Ada  "), "  Ada");
  EXPECT_EQ(TrimLeft("  Ada  "), "Ada  ");
  EXPECT_EQ(Trim("  Ada Lovelace  "), "Ada Lovelace");
  EXPECT_EQ(Trim("     "), "");
  // Only the last blank goes, leaving 6 bytes: the leading zero byte shields the blank behind it.
  EXPECT_EQ(Trim(zeros), std::string("\0 Ada\0", 6)) << "a zero byte is no blank to Trim";
  EXPECT_EQ(CleanValue(zeros), "Ada");
  // Inside the text a zero byte becomes a blank instead of vanishing, so the two letters stay
  // apart.
  EXPECT_EQ(CleanValue(std::string("A\0B", 3)), "A B");
  EXPECT_EQ(Trim("\tAda\t"), "\tAda\t") << "nor is a tab";
}

TEST(Text, UpperCaseChangesTheLettersAToZOnly) {
  EXPECT_EQ(UpperCase("va 12345-ab"), "VA 12345-AB");
  // The braces matter because { directly follows z in ASCII, so a range check one too wide would
  // change it.
  EXPECT_EQ(UpperCase("M\x81ller {x}"), "M\x81LLER {X}") << "code page 437 bytes stay";
}

TEST(Text, NumericValueReadsSignAndDigitsUpToTheFirstOther) {
  const struct {
    const char* text;
    // Leading blanks are skipped but a tab is not, so "\t5" gives 0; a sign without digits gives 0
    // as well.
    long value;
  } cases[] = {{"30", 30}, {"  7", 7}, {"-12", -12}, {"+5", 5},   {"12ab", 12}, {"1 2", 1},
               {"", 0},    {"x1", 0},  {" -", 0},    {"0007", 7}, {"\t5", 0}};
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

// What reaches a terminal or a pipe never acts on it: no control character,
// no C1 control in UTF-8, no byte that is not UTF-8.
TEST(Text, PrintableTextShowsControlCharactersInCaretNotation) {
  const struct {
    const char* what;
    // Held as std::string so that the case with a zero byte keeps all its 11 bytes.
    std::string utf8;
    std::string shown;
  } cases[] = {
      {"plain and accented text stays", "Caf\xC3\xA9 \xE2\x94\x80 \xF0\x9F\x93\x9E ok",
       "Caf\xC3\xA9 \xE2\x94\x80 \xF0\x9F\x93\x9E ok"},
      {"a clipboard write and a screen clear", "http://x\x1B]52;c;SGVsbG8=\x07\x1B[2J",
       "http://x^[]52;c;SGVsbG8=^G^[[2J"},
      {"line ends, tab, form feed, zero, DEL", std::string("a\r\nb\tc\fd\0e\x7F", 11),
       "a^M^Jb^Ic^Ld^@e^?"},
      {"C1 controls: CSI, OSC, NEL",
       "\xC2\x9B"
       "2J\xC2\x9D"
       "0;t\xC2\x85",
       "^[[2J^[]0;t^[E"},
      {"the first characters past C1 stay", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
      {"bytes that are no UTF-8",
       "\x9B"
       "2J \xC3 \xE2\x94 \xC0\x9B \xED\xA0\x80 \xF5\x80\x80\x80",
       "?2J ? ?? ?? ??? ????"},
      {"a sequence cut at the end", "ok\xE2\x94", "ok??"},
  };
  for (const auto& c : cases) {
    const std::string shown = PrintableText(c.utf8);
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(PrintableText(shown), shown) << c.what << ": shown again, it stays";
  }
}

TEST(Text, PrintableRecordTextShowsTheScreensCharacters) {
  // The input is code page 437, one byte a character, and the result UTF-8: 0x81 becomes the two
  // bytes C3 BC.
  EXPECT_EQ(PrintableRecordText("M\x81ller \xCD\xAE"), "M\xC3\xBCller \xE2\x95\x90\xC2\xAB");
  EXPECT_EQ(PrintableRecordText(std::string("Ann\x1B[2J\r\n\f\t\x7F\0.", 14)),
            "Ann^[[2J^M^J^L^I^? .")
      << "control codes as in PrintableText, a zero byte the blank the screen shows";
  // PrintableText would turn a lone 0x9B into ?; here it is the cent sign.
  EXPECT_EQ(PrintableRecordText("\x9B\x85\xFF"), "\xC2\xA2\xC3\xA0\xC2\xA0")
      << "codes 128 to 159 are letters and signs of the code page, no C1 controls";
}

}  // namespace
}  // namespace tellara
