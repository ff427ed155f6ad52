// DATE CHECK OPTIONS: layout and what saving stores.
#include "options/date_check_options.h"

#include "core/settings.h"
#include "option_test_support.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

// Field widths in the order of the screen: four check boxes, the two counts, the yes/no letter.
// The typed values handed to FillFields with them must keep the same order.
const std::vector<int> kWidths = {1, 1, 1, 1, 2, 2, 1};

class DateCheckOptionsTest : public OptionScreenTest {
 protected:
  // The seven settings in field order, which is also their order in zeb.cfg. The rows of the
  // tables below and the loop over the file's lines depend on it.
  std::vector<std::string> Settings() const {
    return {checkBirthday,  checkAnniversary, checkSpouseBirthday, checkOthersBirthdays,
            checkDaysAhead, checkDaysPast,    checkAtStartup};
  }
};

TEST_F(DateCheckOptionsTest, Layout) {
  checkAtStartup = "YES";
  // Keys are queued before the screen runs, as it reads them while it is open. With nothing
  // changed, Esc leaves at once.
  Key(keys::kEsc);
  DateCheckOptionsScreen();
  EXPECT_EQ(Text(1, 31, 18), "DATE CHECK OPTIONS");
  EXPECT_EQ(At(1, 31).fg, colTitlePrompt_fg);
  const struct {
    int row;
    std::string text;
  } lines[] = {
      {3, "TELLARA automatically checks all the dates you indicate below"},
      {4, "for upcoming birthdays and anniversaries.  This can be done either manually"},
      {5, "from the Check Dates option of the Main Menu or automatically when you begin"},
      {6, "start the program."},
      {8, "Select the dates to be checked for approaching or past due dates by placing"},
      {9, "an X in the corresponding space.  Deselect an item by removing the X with"},
      {10, "the SPACEBAR."},
      {12, std::string(20, ' ') + "Listee's Birthday:                  [X]"},
      {13, std::string(20, ' ') + "Anniversary:                        [X]"},
      {14, std::string(20, ' ') + "Spouse's Birthday:                  [X]"},
      {15, std::string(20, ' ') + "Others' Birthdays:                  [ ]"},
      {17, std::string(12, ' ') + "Number of Days to Look Ahead for Date Checks (0-99):   30"},
      {19, std::string(12, ' ') + "Number of Days to Hold Past Due Dates on List (0-99):  14"},
      {21, std::string(19, ' ') + "Auto Check at Program Startup (Yes/No)?  Y"},
  };
  for (const auto& l : lines) {
    // The whole row is compared, padded to 80 columns, so anything stray to the right of the text
    // fails too. A text longer than 80 would make the padding count wrap round.
    EXPECT_EQ(Row(l.row), l.text + std::string(80 - l.text.size(), ' ')) << l.row;
  }
  for (int row : {2, 7, 11, 16, 18, 20}) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(At(3, 1).fg, colText_fg);
  // Columns 51 and 55 are the Y and the N of "(Yes/No)", the letters that answer; column 52, the
  // "e", has the plain text colour.
  EXPECT_EQ(At(21, 51).fg, colTextHighlight_fg);
  EXPECT_EQ(At(21, 55).fg, colTextHighlight_fg);
  EXPECT_EQ(At(21, 52).fg, colText_fg);
  for (int row : {12, 13, 14, 15}) EXPECT_EQ(At(row, 58).bg, colDataField_bg) << row;
  EXPECT_EQ(At(17, 69).bg, colDataField_bg);
  EXPECT_EQ(At(21, 61).bg, colDataField_bg);
  EXPECT_EQ(Text(25, 1, 3), "\x11\xC4/") << "the one-line editing-keys hint";
}

TEST_F(DateCheckOptionsTest, SavingStoresWhatTheRulesSay) {
  // What saving does to the values: "x" becomes "X", an emptied check box a blank, "y" and "n"
  // become "YES" and "NO". A count that is empty or all blanks becomes "0"; otherwise a trailing
  // blank goes and a leading one stays, so "5 " gives "5" but " 7" stays " 7".
  const struct {
    const char* name;
    std::vector<std::string> before;
    // nullptr passes the field by and keeps its value, while "" empties it; the two must not be
    // mixed up.
    std::vector<const char*> typed;
    // F10 saves without asking. Esc, or Enter on the last field, which PgDn goes to, asks first
    // when something was changed, so those rows carry a "Y" as well.
    std::vector<std::string> end;
    std::vector<std::string> after;
  } cases[] = {
      {"x stored as X, emptied count as 0",
       {"X", " ", "X", " ", "30", "14", "NO"},
       {" ", "x", nullptr, "X", "", "7", "y"},
       {"F10"},
       {" ", "X", "X", "X", "0", "7", "YES"}},
      {"Enter on the last field",
       {"X", "X", "X", " ", "30", "14", "YES"},
       {"x", " ", nullptr, nullptr, "5", "", "n"},
       {"PgDn", "Enter", "Y"},
       {"X", " ", "X", " ", "5", "0", "NO"}},
      {"counts as typed, a leading blank kept",
       {"X", "X", "X", " ", "30", "14", "NO"},
       {nullptr, nullptr, nullptr, nullptr, " 7", "5 ", nullptr},
       {"F10"},
       {"X", "X", "X", " ", " 7", "5", "NO"}},
      {"a count emptied to blanks",
       {"X", "X", "X", " ", "30", "14", "NO"},
       {nullptr, nullptr, nullptr, nullptr, "  ", nullptr, nullptr},
       {"PgDn", "Enter", "Y"},
       {"X", "X", "X", " ", "0", "14", "NO"}},
      {"through the question",
       {"X", "X", "X", " ", "30", "14", "NO"},
       {nullptr, nullptr, nullptr, "x", "99", "0", nullptr},
       {"Esc", "Y"},
       {"X", "X", "X", "X", "99", "0", "NO"}},
      {"YES shown as Y and kept",
       {" ", "X", " ", "X", "1", "2", "YES"},
       {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       {"F10"},
       {" ", "X", " ", "X", "1", "2", "YES"}},
      {"an emptied check box is a blank",
       {"X", "X", "X", "X", "30", "14", "YES"},
       {"", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       {"F10"},
       {" ", "X", "X", "X", "30", "14", "YES"}},
  };
  for (const auto& c : cases) {
    // All seven are set for each case, because the settings are globals and still hold what the
    // case before saved.
    checkBirthday = c.before[0];
    checkAnniversary = c.before[1];
    checkSpouseBirthday = c.before[2];
    checkOthersBirthdays = c.before[3];
    checkDaysAhead = c.before[4];
    checkDaysPast = c.before[5];
    checkAtStartup = c.before[6];
    FillFields(c.typed, kWidths);
    Keys(c.end);
    DateCheckOptionsScreen();
    EXPECT_EQ(Settings(), c.after) << c.name;
    const auto lines = OptionsLines();
    ASSERT_EQ(lines.size(), 91u) << c.name;
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(lines[17 + i], "\"" + c.after[i] + "\"") << c.name << " line " << 18 + i;
    }
    // A key left over would mean that the screen closed early or did not ask the question its "Y"
    // was meant for.
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << c.name;
  }
}

// Each field takes only the characters of its kind: a refused one beeps and
// the value stays as it was.
TEST_F(DateCheckOptionsTest, EachFieldRefusesWhatItsKindRefuses) {
  checkBirthday = checkAnniversary = checkSpouseBirthday = checkOthersBirthdays = "X";
  checkDaysAhead = "30";
  checkDaysPast = "14";
  checkAtStartup = "YES";
  // One character for each field in order: "q" for the four check boxes, "a" and "-" for the two
  // counts, "q" for the yes/no field. The function passed last reads the settings afresh when
  // called, so a value that changed is seen.
  ExpectEachFieldRefuses(DateCheckOptionsScreen, "qqqqa-q", [this] { return Settings(); });
}

// A colour scheme whose Data Field is drawn in its own background changes
// only the look: the yes/no field of the start-up check still takes its
// letter, and the value typed is saved.
TEST_F(DateCheckOptionsTest, EqualDataFieldColoursStillTakeTheStartupAnswer) {
  colDataField_fg = colDataField_bg = 3;
  checkAtStartup = "NO";
  // PgDn goes straight to the last field, the yes/no one, so the "y" typed next lands there.
  Keys({"PgDn"});
  Type("y");
  Keys({"F10"});
  DateCheckOptionsScreen();
  EXPECT_EQ(checkAtStartup, "YES");
  EXPECT_EQ(OptionsLines().at(23), "\"YES\"");
  EXPECT_EQ(hp.keyboard.Pending(), 0u);
}

// The status line shows the counts as they were typed and stored.
TEST_F(DateCheckOptionsTest, StatusLineShowsTheCountsAsTyped) {
  checkDaysAhead = "30";
  checkDaysPast = "14";
  // The look-ahead count is typed first and the past-due count second, but the status line shows
  // them the other way round. The blank after each "=" belongs to the stored value.
  FillFields({nullptr, nullptr, nullptr, nullptr, " 5", " 7", nullptr}, kWidths);
  Keys({"F10"});
  DateCheckOptionsScreen();
  DrawStatusLine();
  EXPECT_EQ(Text(25, 39, 25), "Past= 7 Days\xB3Warn= 5 Days");
}

TEST_F(DateCheckOptionsTest, QuestionAtRow21) {
  // The screen is captured at the third read, when the question is up and waits for its answer;
  // the first two reads take the "x" and the Esc. The wrapper has to be the current keyboard
  // before the screen opens, or it would count no reads.
  ScreenAtRead question(hp, 3);  // x, Esc, then the answer
  platform::current.keyboard = &question;
  Type("x");
  Key(keys::kEsc);
  Type("n");
  checkBirthday = " ";
  DateCheckOptionsScreen();
  ASSERT_TRUE(question.taken);
  const std::string text = " Save changes to Custom Options file (Yes/No)? ";
  EXPECT_EQ(question.shot.RowText(22, CentreColumn(static_cast<int>(text.size())),
                                  static_cast<int>(text.size())),
            text);
  // After "No" the typed X is dropped: it was in the field on the screen, and the setting still
  // has its blank.
  EXPECT_EQ(checkBirthday, " ");
  EXPECT_FALSE(dir.Exists("zeb.cfg"));
}

TEST_F(DateCheckOptionsTest, LeavingWithoutChangesWritesNothing) {
  // The same keys that ask a question after a change must leave without one here. As nothing is
  // stored, the three ways can follow each other without a reset.
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"Esc"}, std::vector<std::string>{"PgDn", "Enter"},
        std::vector<std::string>{"F9"}}) {
    Keys(keys);
    DateCheckOptionsScreen();
    EXPECT_FALSE(dir.Exists("zeb.cfg")) << keys[0];
    // Silence means that no key was refused and that the sound of a finished save did not play
    // either.
    EXPECT_TRUE(Tones().empty()) << keys[0];
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << keys[0];
  }
}

}  // namespace
}  // namespace tellara::testing
