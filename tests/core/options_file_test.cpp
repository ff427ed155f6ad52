// The options file: exact bytes written, values read back, malformed files.
#include "core/options_file.h"

#include "core/colour_schemes.h"
#include "core/settings.h"
#include "core/value_reader.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

class OptionsFileTest : public ScenarioTest {
 protected:
  // Splits at each CR LF, without keeping it. start ends just past the last one, so it equals the
  // size only when nothing follows: for a CR LF b CR LF it runs 0, 3, 6 and the size is 6.
  static std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2) {
      lines.push_back(bytes.substr(start, at - start));
    }
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
  }
};

TEST_F(OptionsFileTest, SavedFileHasTheExactFormat) {
  personalName = "Ada Lovelace";
  SaveOptions();
  const std::string bytes = dir.Read("zeb.cfg");
  const auto lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 91u);
  EXPECT_EQ(lines[0], "\"Ada Lovelace\"");
  EXPECT_EQ(lines[1], "\"\"");
  EXPECT_EQ(lines[7], "\"Complete TELLARA List\"");
  EXPECT_EQ(lines[11], "\"X\"");
  EXPECT_EQ(lines[20], "\" \"") << "the unticked check mark is a quoted blank";
  EXPECT_EQ(lines[21], "\"30\"");
  EXPECT_EQ(lines[22], "\"14\"");
  EXPECT_EQ(lines[23], "\"NO\"");
  EXPECT_EQ(lines[24], "\"ON\"");
  EXPECT_EQ(lines[50], "1");
  EXPECT_EQ(lines[51], "3");
  // WorkSpace comes before Text and Other in the file.
  EXPECT_EQ(lines[58], "15");
  EXPECT_EQ(lines[59], "0");
  EXPECT_EQ(lines[60], "11");
  EXPECT_EQ(lines[88], "14");
  EXPECT_EQ(lines[89], "1");
  EXPECT_EQ(lines[90], "\"NO\"");
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{}) << "the file is written beside and renamed";
  EXPECT_EQ(Tones().size(), 5u) << "the done sound";
}

TEST_F(OptionsFileTest, ReloadGivesTheSameValues) {
  personalName = "O'Brien, Pat";
  titleAddressList = "Friends, family, and others";
  checkOthersBirthdays = " ";
  personalCompany = "";
  colHelp_fg = 3;
  customColorsInUse = "YES";
  SaveOptions();
  // Taken before ResetSettings, which clears the values the text is built from; after the reset,
  // what is compared can only come from the file.
  const std::string saved = OptionsFileText();
  ResetSettings();
  LoadOptions();
  EXPECT_EQ(personalName, "O'Brien, Pat");
  EXPECT_EQ(titleAddressList, "Friends, family, and others");
  EXPECT_EQ(checkOthersBirthdays, " ");
  EXPECT_EQ(personalCompany, "");
  EXPECT_EQ(colHelp_fg, 3);
  EXPECT_EQ(customColorsInUse, "YES");
  EXPECT_EQ(OptionsFileText(), saved);
}

// Whatever a file gave the settings, the file saved from them reads back to
// the same values: a text with a double quote in it, which only a file
// edited by hand can hold, is written back without quotes, as it was read.
TEST_F(OptionsFileTest, ASavedFileReadsBackToTheSameValues) {
  SaveOptions();
  std::string edited = dir.Read("zeb.cfg");
  // The first line holds personalName. Its enclosing quotes go too, so the value begins with A and
  // the double quotes inside it are ordinary characters.
  edited.replace(0, edited.find("\r\n"), "Ada \"the Countess\" Lovelace");
  dir.Write("zeb.cfg", edited);
  LoadOptions();
  EXPECT_EQ(personalName, "Ada \"the Countess\" Lovelace");
  SaveOptions();
  EXPECT_EQ(dir.Read("zeb.cfg"), edited);
  ResetSettings();
  LoadOptions();
  EXPECT_EQ(personalName, "Ada \"the Countess\" Lovelace");
}

TEST_F(OptionsFileTest, ReplacesAFileWhoseNameIsUpperCase) {
  dir.Write("ZEB.CFG", "old");
  SaveOptions();
  EXPECT_EQ(dir.Read("ZEB.CFG").substr(0, 3), "\"\"\r");
  EXPECT_FALSE(dir.Exists("zeb.cfg"));
}

TEST_F(OptionsFileTest, MalformedFilesAreReportedAndChangeNothing) {
  SetDefaultOptions();
  SaveOptions();
  const std::string good = dir.Read("zeb.cfg");
  auto lines = Lines(good);
  auto join = [](const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\r\n";
    return out;
  };
  auto truncated = lines;
  truncated.resize(60);
  auto notNumber = lines;
  notNumber[52] = "blue";
  auto emptyNumber = lines;
  emptyNumber[70] = "";
  // Beyond an int: read as one it would turn into another number.
  auto hugeNumber = lines;
  // An int ends at 2147483647; kept in 32 bits, 4000000000 would become -294967296.
  hugeNumber[52] = "4000000000";
  // A quote its line does not close, in a text, in a number, and on the last
  // line without a line end after it.
  auto withLine = [&](size_t index, const std::string& text) {
    // Changes a copy, so each case has one bad line and lines stays good for the next.
    auto changed = lines;
    changed[index] = text;
    return join(changed);
  };
  auto openLast = join(lines);
  openLast.resize(openLast.size() - 3);  // the closing quote and the line end
  const struct {
    std::string bytes;
    std::string mentions;
  } cases[] = {
      {join(truncated), "line 61"},
      {"", "line 1"},
      {join(notNumber), "line 53"},
      {join(emptyNumber), "line 71"},
      {join(hugeNumber), "line 53"},
      {withLine(0, "\"Ada"), "line 1: the quote that begins personalName is not closed"},
      {withLine(7, "\"Complete TELLARA List"),
       "line 8: the quote that begins titleCompleteList is not closed"},
      {withLine(50, "\"1"), "line 51: the quote that begins colBorder_fg is not closed"},
      {openLast, "line 91: the quote that begins customColorsInUse is not closed"},
  };
  for (const auto& c : cases) {
    dir.Write("zeb.cfg", c.bytes);
    // Set anew for each case. In the last case 90 good lines come before the bad one, so these two
    // values stay only if LoadOptions stores nothing until the whole file has been read.
    personalName = "kept";
    colBorder_fg = 9;
    try {
      LoadOptions();
      // ADD_FAILURE records the miss without leaving the test, so the checks after the catch and
      // the remaining cases still run.
      ADD_FAILURE() << "no report for " << c.mentions;
    } catch (const Failure& failure) {
      EXPECT_NE(failure.detail.find("zeb.cfg"), std::string::npos) << failure.detail;
      EXPECT_NE(failure.detail.find(c.mentions), std::string::npos) << failure.detail;
    }
    EXPECT_EQ(personalName, "kept");
    EXPECT_EQ(colBorder_fg, 9);
    EXPECT_EQ(dir.Read("zeb.cfg"), c.bytes) << "the file is not changed";
  }
}

// A comma and a line end both end a value, whether the line end is CR LF or LF alone. Blanks
// around an unquoted value are dropped, those inside quotes are kept.
TEST(ValueReaderTest, QuotedAndUnquotedValues) {
  ValueReader reader("\"a, b\",  12 ,x\r\n\"\"\r\n\r\n\" \"\r\n-3\n\"last\"");
  EXPECT_EQ(reader.NextText(), "a, b");
  EXPECT_EQ(reader.NextInt(), 12);
  EXPECT_EQ(reader.NextText(), "x");
  EXPECT_EQ(reader.NextText(), "");
  EXPECT_EQ(reader.NextText(), "") << "an empty line is an empty value";
  EXPECT_EQ(reader.NextText(), " ");
  EXPECT_EQ(reader.NextInt(), -3);
  EXPECT_EQ(reader.NextText(), "last");
  EXPECT_EQ(reader.Line(), 6);
  EXPECT_TRUE(reader.AtEnd());
  // Past the end the answer is nullopt, not the empty text that an empty line gives.
  EXPECT_EQ(reader.NextText(), std::nullopt);
}

// Three texts of eleven characters show that length does not decide: -2147483648 and +0000000012
// fit, 12345678901 does not. The whole text has to be a number, so 1e3 is refused rather than read
// as 1.
TEST(ValueReaderTest, NumbersAreThoseAnIntHolds) {
  const struct {
    const char* text;
    std::optional<long> value;
  } cases[] = {
      {"-2147483648", -2147483648L}, {"2147483647", 2147483647L},  {"+0000000012", 12},
      {"2147483648", std::nullopt},  {"4000000000", std::nullopt}, {"12345678901", std::nullopt},
      {"-", std::nullopt},           {"1e3", std::nullopt},
  };
  for (const auto& c : cases) {
    ValueReader reader(c.text);
    EXPECT_EQ(reader.NextInt(), c.value) << c.text;
    EXPECT_EQ(reader.LastWasBad(), !c.value.has_value()) << c.text;
  }
}

}  // namespace
}  // namespace tellara::testing
