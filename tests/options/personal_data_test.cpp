// PERSONAL DATA: layout, what saving stores, the name rule, leaving unsaved.
#include "options/personal_data.h"

#include "core/settings.h"
#include "option_test_support.h"
#include "platform/keys.h"
#include "reports/report_test_support.h"
#include "screen/help_test_support.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

// Drives the personal data form with scripted keys and checks what it leaves behind: the text and
// colours on the screen, the seven settings, the tones and the options file. Keys are queued
// before the screen function is called, so one call runs through its whole script. The settings
// are globals that outlive a call, so the fixture gives them known values before each test, and a
// loop that saves puts back what its next pass depends on.
const std::vector<int> kWidths = {25, 30, 30, 30, 15, 2, 10};

class PersonalDataTest : public OptionScreenTest {
 protected:
  // The base set-up runs first, so nothing it does can replace these values. Box/Apt. stays empty
  // to cover an optional field without a value.
  void SetUp() override {
    OptionScreenTest::SetUp();
    personalName = "Ada Lovelace";
    personalCompany = "Engines";
    personalStreet = "12 Main St";
    personalBoxApt = "";
    personalCity = "London";
    personalState = "NY";
    personalZip = "10001";
  }
  // The order is that of the form's fields and also of the first seven lines of zeb.cfg; the
  // saving test relies on both.
  std::vector<std::string> Settings() const {
    return {personalName, personalCompany, personalStreet, personalBoxApt,
            personalCity, personalState,   personalZip};
  }
};

TEST_F(PersonalDataTest, Layout) {
  Key(keys::kEsc);
  PersonalDataScreen();
  EXPECT_EQ(Text(3, 33, 13), "PERSONAL DATA");
  EXPECT_EQ(At(3, 33).fg, colTitlePrompt_fg);
  const struct {
    int row, col;
    const char* text;
  } labels[] = {
      {6, 12, "Your Full Name  (Required):"},
      {8, 12, "Company  (Optional):"},
      {10, 12, "Address  (Optional):"},
      {12, 17, "Street:"},
      {13, 17, "Box/Apt.:"},
      {14, 17, "City:"},
      {14, 41, "State:"},
      {14, 53, "Zip:"},
  };
  for (const auto& l : labels) {
    EXPECT_EQ(Text(l.row, l.col, static_cast<int>(std::string(l.text).size())), l.text);
    EXPECT_EQ(At(l.row, l.col).fg, colText_fg) << l.text;
  }
  const struct {
    int row, col, width;
    std::string value;
  } fields[] = {
      {6, 44, 25, "Ada Lovelace"}, {8, 34, 30, "Engines"},
      {12, 29, 30, "12 Main St"},  {13, 29, 30, ""},
      {14, 24, 15, "London"},      {14, 49, 2, "NY"},
      {14, 59, 10, "10001"},
  };
  for (const auto& f : fields) {
    // The blanks after the value count too: "Engines" must be followed by 23 of them to fill its
    // 30 columns.
    EXPECT_EQ(Text(f.row, f.col, f.width),
              f.value + std::string(static_cast<size_t>(f.width) - f.value.size(), ' '));
    // The last cell has the field's colour and the next one does not, which fixes the width: the
    // name runs from column 44 to 68, and 69 is work space again.
    EXPECT_EQ(At(f.row, f.col + f.width - 1).bg, colDataField_bg) << f.value;
    EXPECT_EQ(At(f.row, f.col + f.width).bg, colWorkSpace_bg) << f.value;
  }
  for (int row : {2, 4, 5, 7, 9, 11, 15, 16, 17, 18, 19, 20, 21}) {
    EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
  }
  // The three-line editing-keys box rather than the one-line hint.
  EXPECT_NE(Find(22, "Help:  Edit Keys"), 0);
  EXPECT_EQ(Text(23, 1, 12), "Within Field");
}

TEST_F(PersonalDataTest, SavingStoresTrimmedAndUpperCasedValues) {
  // F10 saves at once. Esc, and Enter on the last field, ask first, and there Y, y and Enter all
  // mean yes.
  const std::vector<std::vector<std::string>> endings = {
      {"F10"}, {"Esc", "Y"}, {"Esc", "y"}, {"Esc", "Enter"}, {"PgDn", "Enter", "Y"}};
  for (const auto& end : endings) {
    // The pass before stored the very values typed below. With the old name back, there is a
    // change again, without which Esc would leave and ask nothing.
    personalName = "Ada Lovelace";
    Tones().clear();
    // The empty string clears the street with Ctrl-D. "va" fills its two columns and moves on by
    // itself, so no Tab is sent between it and the zip code.
    FillFields({"   Grace Hopper ", "  Navy  ", "", "Box 7", " Arlington", "va", "k1a 0b1"},
               kWidths);
    Keys(end);
    PersonalDataScreen();
    const std::vector<std::string> expected = {"Grace Hopper", "Navy", "",       "Box 7",
                                               "Arlington",    "VA",   "K1A 0B1"};
    EXPECT_EQ(Settings(), expected) << end[0];
    const auto lines = OptionsLines();
    ASSERT_EQ(lines.size(), 91u) << end[0];
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i], "\"" + expected[i] + "\"") << end[0];
    auto tones = DoneSound();
    // Only F10 is an ending of one key, and it brings no question, so the tones of the save stand
    // alone there.
    if (end.size() > 1) tones.insert(tones.begin(), {500, 2});  // the question
    EXPECT_EQ(Tones(), tones) << end[0];
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << end[0];
  }
}

// Each field takes only the characters of its kind: a refused one beeps and
// the value stays as it was.
TEST_F(PersonalDataTest, EachFieldRefusesWhatItsKindRefuses) {
  // One character for each field in form order: a quote for the first five, a digit for the state,
  // an exclamation mark for the zip code.
  ExpectEachFieldRefuses(PersonalDataScreen, "\"\"\"\"\"1!", [this] { return Settings(); });
}

TEST_F(PersonalDataTest, QuestionUnderTheForm) {
  ScreenAtRead question(hp, 7);  // five letters, Esc, then the answer
  platform::current.keyboard = &question;
  Type("Grace");
  Key(keys::kEsc);
  Type("N");
  PersonalDataScreen();
  ASSERT_TRUE(question.taken);
  // Only the length of this text is used, to find the column; it has the same 46 characters as the
  // text compared below.
  const std::string text = " Save values to Custom Options file ( es/ o)? ";
  const int col = CentreColumn(static_cast<int>(text.size()));
  EXPECT_EQ(question.shot.RowText(18, col, static_cast<int>(text.size())),
            " Save values to Custom Options file (Yes/No)? ");
  // 0xC9 is the double-line upper left corner of code page 437: the box starts one row above its
  // text and two columns to the left.
  EXPECT_EQ(question.shot.At(17, col - 2).ch, 0xC9);
  // substr counts from 0, so this covers columns 4 to 77.
  EXPECT_EQ(Row(18).substr(3, 74), std::string(74, ' ')) << "blanked after the answer";
}

TEST_F(PersonalDataTest, LeavingWithoutChangesAsksNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"Esc"},
      {"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
      // The same name typed again with a blank after it is no change.
      {"Ada Lovelace ", "Esc"},
  };
  for (const auto& keys : cases) {
    Keys(keys);
    PersonalDataScreen();
    EXPECT_TRUE(Tones().empty()) << keys[0];
    EXPECT_FALSE(dir.Exists("zeb.cfg")) << keys[0];
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << keys[0];
    EXPECT_EQ(personalName, "Ada Lovelace");
  }
}

TEST_F(PersonalDataTest, DecliningKeepsTheSettings) {
  // Esc at the question counts as No. Nothing is reset between passes, because a declined save
  // leaves the values the next pass starts from.
  for (const char* answer : {"N", "n", "\x1b"}) {
    FillFields({"Grace Hopper", "Navy"}, kWidths);
    Key(keys::kEsc);
    Type(answer);
    PersonalDataScreen();
    EXPECT_EQ(personalName, "Ada Lovelace") << answer;
    EXPECT_EQ(personalCompany, "Engines") << answer;
    EXPECT_FALSE(dir.Exists("zeb.cfg")) << answer;
  }
}

TEST_F(PersonalDataTest, EmptyNameIsRefused) {
  const std::vector<std::vector<std::string>> endings = {{"F10"}, {"Esc", "Y"}};
  for (const auto& end : endings) {
    Tones().clear();
    Key(keys::kCtrlD);  // Ctrl-D empties the name
    Keys(end);
    // A refusal must keep the form open; if it ended the screen, this name would never be read.
    Type("Grace");  // editing goes on in the name field
    Ext(keys::kF10);
    PersonalDataScreen();
    EXPECT_EQ(personalName, "Grace") << end[0];
    // The refusal: a beep and the message under the form, which stays there.
    EXPECT_EQ(Text(18, CentreColumn(37), 37), " ***  You Must Supply Your Name  *** ") << end[0];
    EXPECT_EQ(At(18, CentreColumn(37)).bg, colMsgBox_bg);
    auto tones = DoneSound();
    // The list is built from the back: the refusal goes before the sounds of the save, then the
    // question, if there was one, before both.
    tones.insert(tones.begin(), {100, 4});
    if (end.size() > 1) tones.insert(tones.begin(), {500, 2});
    EXPECT_EQ(Tones(), tones) << end[0];
    personalName = "Ada Lovelace";
  }
}

TEST_F(PersonalDataTest, BlankNameIsRefusedToo) {
  // Blanks are trimmed away and count as no name. If the first F10 saved them, the screen would
  // end there and the name would not become "Grace".
  Type("    ");
  Ext(keys::kF10);
  Type("Grace");
  Ext(keys::kF10);
  PersonalDataScreen();
  EXPECT_EQ(personalName, "Grace");
}

TEST_F(PersonalDataTest, HelpKeepsTheValuesBeingEdited) {
  for (const char* key : {"F1", "F2", "F3"}) {
    FillFields({"Grace Hopper", "Navy"}, kWidths);
    Keys({key, "Esc"});  // Esc leaves the help viewer
    Keys({"F10"});
    PersonalDataScreen();
    EXPECT_EQ(personalName, "Grace Hopper") << key;
    EXPECT_EQ(personalCompany, "Navy") << key;
    EXPECT_EQ(Text(3, 33, 13), "PERSONAL DATA") << key << ": the screen was drawn again";
    // F10 has saved the typed values, so the old ones are put back for the next help key.
    personalName = "Ada Lovelace";
    personalCompany = "Engines";
  }
}

// F9 prints the seven values as they stand on the form, before they are
// saved, and editing goes on.
TEST_F(PersonalDataTest, F9PrintsTheTypedValuesAndGoesOnEditing) {
  Type("Grace");  // replaces the name
  Keys({"F9", "F10"});
  PersonalDataScreen();
  EXPECT_EQ(personalName, "Grace");
  // Values print at the full width of their fields: six letters and nine blanks make the 15
  // columns of the city.
  std::string city = "        City:  London" + Repeat(' ', 9);
  city.resize(38, ' ');  // column printLeftMargin + 35
  city += "State:  NY";
  city.resize(50, ' ');  // column printLeftMargin + 47
  city += "Zip: 10001     ";
  EXPECT_EQ(
      LinesOf(hp.printer.output),
      (std::vector<std::string>{kPaperRule, "   Your Full Name:  Grace" + Repeat(' ', 20), "",
                                "   Company:  Engines" + Repeat(' ', 23), "",
                                "   Address:", "        Street:    12 Main St" + Repeat(' ', 20),
                                "        Box/Apt.:  " + Repeat(' ', 30), city, kPaperRule, ""}));
  // The F10 that follows saves without printing anything more.
  EXPECT_EQ(hp.printer.jobs.size(), 1u);
}

class PersonalDataHelpTest : public HelpTest {};

// F1, F2 and F3 on an editing screen show its page, EDITING KEYS and EDITING
// TIPS; after Esc the screen is drawn again with what was typed.
TEST_F(PersonalDataHelpTest, EditingScreensShowTheirPagesOnF1F2F3) {
  const struct {
    int key;
    const char* topic;
  } cases[] = {{keys::kF1, "UPDATING PERSONAL DATA"},
               {keys::kF2, "EDITING KEYS"},
               {keys::kF3, "EDITING TIPS"}};
  auto runScreen = [] {
    try {
      PersonalDataScreen();
    } catch (const platform::KeyScriptExhausted&) {
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    // With an empty setting, "Ada" on the form can only come from the keys. Neither run below
    // saves, so it is still empty for the second.
    personalName = "";
    Type("Ada");
    Ext(c.key);
    // The keys run out inside the help viewer, which leaves its page on the screen for the check.
    runScreen();
    EXPECT_TRUE(ShowsPage(c.topic)) << ScreenDump();

    Type("Ada");
    Ext(c.key);
    Key(keys::kEsc);
    runScreen();
    EXPECT_NE(Find(3, "PERSONAL DATA"), 0) << ScreenDump();
    EXPECT_NE(Find(6, "Ada"), 0) << ScreenDump();
    EXPECT_FALSE(ShowsPage(c.topic));
  }
}

}  // namespace
}  // namespace tellara::testing
