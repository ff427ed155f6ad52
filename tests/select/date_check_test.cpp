// The important-date check: which dates it lists and how, against the clock;
// the screen with its pages, keys and messages; filters restricting it.
#include "select/date_check.h"

#include <string>
#include <utility>
#include <vector>

#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_test_support.h"
#include "data/filters.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

// Date i of kRecordDates (0 birthday, 1 anniversary, 2 spouse, 3-5 others).
void SetDate(ContactRecord& record, int i, const char* mm, const char* dd, const char* yyyy) {
  // `kRecordDates[i]` names the three fields of one date. Each part is set as text just as given,
  // so a case can pass four blanks for "no year" or a month such as "13" that no calendar has.
  record.Set(kRecordDates[i].month, mm);
  record.Set(kRecordDates[i].day, dd);
  record.Set(kRecordDates[i].year, yyyy);
}

// The contact is Ann Lee unless `last` says otherwise, and the date goes to date 0, the birthday.
// The check therefore lists it only while the birthday kind is ticked.
ContactRecord BornOn(const char* mm, const char* dd, const char* yyyy,
                     const std::string& last = "Lee") {
  ContactRecord record = Contact(last, "Ann");
  SetDate(record, 0, mm, dd, yyyy);
  return record;
}

// These are global settings read when the check runs, so call this before `LinesOf` or `Check`.
// "X" ticks a kind; the tests below pass " ", "", "x" and "Y" as values that do not.
void TickKinds(const char* birthday, const char* anniversary, const char* spouse,
               const char* others) {
  checkBirthday = birthday;
  checkAnniversary = anniversary;
  checkSpouseBirthday = spouse;
  checkOthersBirthdays = others;
}

// The lines the check lists for `record` today (by the clock), as plain text.
std::vector<std::string> LinesOf(const ContactRecord& record) {
  // `Today()` follows `hp.clock.today`, and the windows come from `checkDaysAhead` and
  // `checkDaysPast`. A test has to set all three before calling, because the record alone does not
  // decide the result.
  std::vector<std::string> lines;
  for (const auto& date : ListedDatesOf(record, Today())) {
    lines.push_back(DateLineText(date));
  }
  return lines;
}

// These tests work on records in memory, with no data file and no screen, so a failure here points
// to the date rules or the wording of a line.
class DateRulesTest : public ScenarioTest {};

// Each row sets the clock, both windows and one birthday. The number is the year of the listed
// occurrence minus the birth year: on 12-21-2026 a birthday on 01-02 is 10 + 2 = 12 days off and
// falls in 2027, so 1990 gives 37. Windows include their last day: 30 days ahead reaches 01-20 but
// not 01-21.
TEST_F(DateRulesTest, WhichDatesAreListedAndHow) {
  // In the 29 February rows the birth year matters too. With 1990, a common year, the date counts
  // as 28 February even in 2028, while a blank year keeps 29 February in a leap year. The day text
  // is right-aligned in nine columns, which is why the expected lines start with differing numbers
  // of blanks.
  const struct {
    const char* today;
    const char* ahead;
    const char* past;
    const char* mm;
    const char* dd;
    const char* yyyy;
    const char* line;  // "" when the date is not listed
  } cases[] = {
      {"12-21-2026", "0", "0", "12", "21", "1990", "    Today  Ann Lee's 36th B'day"},
      {"12-21-2026", "0", "0", "12", "22", "1990", ""},
      {"12-21-2026", "0", "0", "12", "20", "1990", ""},
      {"12-21-2026", "1", "0", "12", "22", "1990", " Tomorrow  Ann Lee's 36th B'day"},
      {"12-21-2026", "0", "1", "12", "20", "1990", "Yesterday  Ann Lee's 36th B'day"},
      {"12-21-2026", "12", "0", "01", "02", "1990", "  12 days  Ann Lee's 37th B'day"},
      {"12-21-2026", "30", "0", "01", "20", "1991", "  30 days  Ann Lee's 36th B'day"},
      {"12-21-2026", "30", "0", "01", "21", "1991", ""},
      {"12-21-2026", "30", "5", "12", "16", "1990", "  -5 days  Ann Lee's 36th B'day"},
      {"12-21-2026", "30", "4", "12", "16", "1990", ""},
      // Across the turn of the year, both ways: the number is that of the
      // occurrence listed.
      {"12-30-2026", "30", "0", "01", "02", "1990", "   3 days  Ann Lee's 37th B'day"},
      {"01-03-2027", "0", "6", "12", "28", "1990", "  -6 days  Ann Lee's 36th B'day"},
      {"01-03-2027", "0", "5", "12", "28", "1990", ""},
      {"12-31-2026", "1", "0", "01", "01", "2000", " Tomorrow  Ann Lee's 27th B'day"},
      {"01-01-2027", "0", "1", "12", "31", "2000", "Yesterday  Ann Lee's 26th B'day"},
      // 29 February: 28 February in common years.
      {"02-28-2027", "0", "0", "02", "29", "2000", "    Today  Ann Lee's 27th B'day"},
      {"02-28-2028", "0", "0", "02", "29", "2000", ""},
      {"02-28-2028", "1", "0", "02", "29", "2000", " Tomorrow  Ann Lee's 28th B'day"},
      {"02-29-2028", "0", "0", "02", "29", "2000", "    Today  Ann Lee's 28th B'day"},
      {"03-01-2027", "0", "1", "02", "29", "2000", "Yesterday  Ann Lee's 27th B'day"},
      {"02-28-2027", "0", "0", "02", "28", "2000", "    Today  Ann Lee's 27th B'day"},
      {"02-28-2028", "0", "0", "02", "29", "1990", "    Today  Ann Lee's 38th B'day"},
      {"02-28-2028", "0", "0", "02", "29", "    ", ""},
      // Ordinals.
      {"06-15-2026", "0", "0", "06", "15", "2015", "    Today  Ann Lee's 11th B'day"},
      {"06-15-2026", "0", "0", "06", "15", "2014", "    Today  Ann Lee's 12th B'day"},
      {"06-15-2026", "0", "0", "06", "15", "2013", "    Today  Ann Lee's 13th B'day"},
      {"06-15-2026", "0", "0", "06", "15", "2005", "    Today  Ann Lee's 21st B'day"},
      {"06-15-2026", "0", "0", "06", "15", "2004", "    Today  Ann Lee's 22nd B'day"},
      {"06-15-2026", "0", "0", "06", "15", "2003", "    Today  Ann Lee's 23rd B'day"},
      {"06-15-2026", "0", "0", "06", "15", "1925", "    Today  Ann Lee's 101st B'day"},
      {"06-15-2026", "0", "0", "06", "15", "1915", "    Today  Ann Lee's 111th B'day"},
      {"06-15-2026", "0", "0", "06", "15", "1914", "    Today  Ann Lee's 112th B'day"},
      // No year: no number. Dates no calendar has, and a year that is no number.
      {"06-15-2026", "0", "0", "06", "15", "    ", "    Today  Ann Lee's B'day"},
      {"06-15-2026", "99", "99", "13", "01", "1990", ""},
      {"06-15-2026", "99", "99", "04", "31", "1990", ""},
      {"06-15-2026", "99", "99", "02", "30", "1990", ""},
      {"06-15-2026", "99", "99", "06", "00", "1990", ""},
      {"06-15-2026", "0", "0", "06", "15", "19x0", ""},
      // Years the record form cannot store: one after the date listed, one
      // that gives a number over 999. No number rather than "-4th" or
      // "1936th" in the three columns.
      {"06-15-2026", "0", "0", "06", "15", "2030", "    Today  Ann Lee's B'day"},
      {"06-15-2026", "0", "0", "06", "15", "0090", "    Today  Ann Lee's B'day"},
      {"06-15-2026", "0", "0", "06", "15", "1026", "    Today  Ann Lee's B'day"},
      {"06-15-2026", "0", "0", "06", "15", "1027", "    Today  Ann Lee's 999th B'day"},
      {"06-15-2026", "0", "0", "06", "15", "2026", "    Today  Ann Lee's 0th B'day"},
      {"12-30-2026", "30", "0", "01", "02", "2027", "   3 days  Ann Lee's 0th B'day"},
      {"12-30-2026", "30", "0", "01", "02", "2028", "   3 days  Ann Lee's B'day"},
      {"06-15-2026", "99", "99", "00", "15", "1990", ""},
      // Windows that are no number count as 0.
      {"06-15-2026", "", "x", "06", "15", "1990", "    Today  Ann Lee's 36th B'day"},
      {"06-15-2026", "", "x", "06", "16", "1990", ""},
  };
  // With the birthday as the one ticked kind, a row can give one line at most.
  TickKinds("X", " ", " ", " ");
  for (const auto& c : cases) {
    // The clock and windows change for each row, so they are set before `LinesOf` reads them.
    hp.clock.today = c.today;
    checkDaysAhead = c.ahead;
    checkDaysPast = c.past;
    const std::vector<std::string> lines = LinesOf(BornOn(c.mm, c.dd, c.yyyy));
    // An empty `line` turns into an empty list, not a list holding one empty string. Comparing
    // whole lists also catches a date listed twice.
    const std::vector<std::string> expected =
        *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
    // The rows share this one check, so the message carries the row's date, clock and windows to
    // tell which one failed.
    EXPECT_EQ(lines, expected) << c.mm << "-" << c.dd << "-" << c.yyyy << " on " << c.today
                               << ", ahead " << c.ahead << ", past " << c.past;
  }
}

// All six dates fall on the clock's day, so the order of the lines can come only from the order of
// the kinds. The number is 2026 - 2000 = 26 throughout.
TEST_F(DateRulesTest, KindsInOrderWithTheirNames) {
  ContactRecord record = Contact("Jones", "Tom");
  record.Set(Field::spouseName, "{Spouse}");
  record.Set(Field::other1Name, "Kim");
  record.Set(Field::other3Name, "Ruth");
  for (int i = 0; i < 6; ++i) SetDate(record, i, "12", "21", "2000");
  // This replaces the good date the loop has just set, so it must come after the loop. The
  // impossible day drops this one date; Other 3, which follows it, is still listed.
  SetDate(record, 4, "04", "31", "2000");  // Other 2's: no such day
  checkDaysAhead = checkDaysPast = "0";

  hp.clock.today = "12-21-2026";
  TickKinds("X", "X", "X", "X");
  // Spouse and others take the contact's last name, and the anniversary joins both first names
  // with "&". "Jones" ends in s, so it gets a bare apostrophe.
  EXPECT_EQ(LinesOf(record), (std::vector<std::string>{
                                 "    Today  Tom Jones' 26th B'day",
                                 "    Today  Tom & {Spouse} Jones' 26th Anniv",
                                 "    Today  {Spouse} Jones' 26th B'day",
                                 "    Today  Kim Jones' 26th B'day",
                                 "    Today  Ruth Jones' 26th B'day",
                             }));
  // The birthday is left out for its blank and the spouse for its lower-case "x", leaving the
  // anniversary and the two others with valid dates.
  TickKinds(" ", "X", "x", "X");
  EXPECT_EQ(LinesOf(record), (std::vector<std::string>{
                                 "    Today  Tom & {Spouse} Jones' 26th Anniv",
                                 "    Today  Kim Jones' 26th B'day",
                                 "    Today  Ruth Jones' 26th B'day",
                             }))
      << "only \"X\" ticks a kind";
  // A final s in either case takes the apostrophe alone; other names take "'s".
  EXPECT_EQ(PossessiveName("Amos"), "Amos'");
  EXPECT_EQ(PossessiveName("AMOS"), "AMOS'");
  EXPECT_EQ(PossessiveName("Ann Lee"), "Ann Lee's");
}

// The check on the screen, over a data file of its own.
class DateCheckTest : public ContactsTest {
 protected:
  // The base class sets up first, so the ticks and windows set here are the ones in force when a
  // test begins: 30 days ahead and 14 back.
  void SetUp() override {
    ContactsTest::SetUp();
    TickKinds("X", "X", "X", "X");
    checkDaysAhead = "30";
    checkDaysPast = "14";
  }
  // Runs the check on the queued keys; false when it was still waiting.
  bool Check() {
    // The scripted keyboard throws when a key is wanted and none is queued. The screen then stays
    // as it was at that wait, so many tests expect false and go on to inspect it. The next call
    // starts a new run from page 1, so the keys leading to a later page must be queued again.
    try {
      RunDateCheck();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
  // `count` contacts Name001... born today, one date each.
  void StartWithBirthdays(int count) {
    // 12-21 is today only while the clock keeps the day the tests start with.
    // `RefusalsAndNothingFound` moves the clock afterwards to put the same birthdays out of range.
    std::vector<ContactRecord> records = Numbered(count);
    for (auto& r : records) SetDate(r, 0, "12", "21", "1990");
    StartWith(records);
  }
  // `Find` gives 0 when the text is not on the row, so the end line counts as shown for any other
  // value.
  bool EndShown() const { return Find(24, kEndOfList) != 0; }
  // Counts the tone pair (100, 4), the beep for a refused key. Other tones, such as the prompt
  // tone (500, 2), are passed over.
  int Beeps() {
    int beeps = 0;
    for (const auto& t : Tones()) beeps += t == std::make_pair(100, 4);
    return beeps;
  }
  // The blank after each hex escape is needed: an escape takes in all hex digits that follow, so
  // an E placed directly behind "\x11" would become part of it.
  const std::string kEndOfList = "\x11 \x11 \x11   E N D   O F   L I S T   \x10 \x10 \x10";
};

// Two contacts give three lines that cover a date ahead, one in the next year and one past without
// a year. No key is queued, so the first run stops waiting at the end line.
TEST_F(DateCheckTest, ScreenAndLine) {
  ContactRecord smith = Contact("Smith", "John");
  smith.Set(Field::spouseName, "Mary");
  SetDate(smith, 0, "12", "22", "1984");
  SetDate(smith, 1, "01", "02", "2001");
  ContactRecord lee = BornOn("12", "18", "    ");
  StartWith({smith, lee});
  EXPECT_FALSE(Check());

  const std::string title = "Scanning for Important Upcoming Dates . . .";
  EXPECT_EQ(Text(1, CentreColumn(43), 43), title);
  EXPECT_EQ(At(1, CentreColumn(43)).fg, colTitlePrompt_fg);
  EXPECT_EQ(Row(2), std::string(80, '\xCD'));
  EXPECT_EQ(Row(23), std::string(80, '\xCD'));
  EXPECT_EQ(At(2, 1).fg, colOther_fg);
  EXPECT_EQ(Text(24, CentreColumn(static_cast<int>(kEndOfList.size())),
                 static_cast<int>(kEndOfList.size())),
            kEndOfList);
  EXPECT_EQ(Text(25, 1, 12), "Filters=NONE");
  // The status line shows the days past before the days ahead, 14 and then 30 as set in `SetUp`.
  EXPECT_EQ(Text(25, 44, 2), "14");
  EXPECT_EQ(Text(25, 57, 2), "30");
  EXPECT_EQ(Text(25, 73, 8), "ESC=Quit") << "an action screen";

  // Record order, then the kinds in their order.
  EXPECT_EQ(Row(3),
            "John Smith's . . . . . . . . . . . . . . . . . . . . . .  42nd B'day =  Tomorrow");
  // Dots stand on even columns up to 56, so they line up from row to row. "John & Mary Smith's" is
  // 19 characters and its first dot follows at once in column 20; "John Smith's" is 12, so column
  // 13 stays blank and the dots begin in 14.
  EXPECT_EQ(Row(4),
            "John & Mary Smith's. . . . . . . . . . . . . . . . . . .  26th Anniv =   12 days");
  EXPECT_EQ(Row(5),
            "Ann Lee's. . . . . . . . . . . . . . . . . . . . . . . .       B'day =   -3 days");
  EXPECT_EQ(Row(6), std::string(80, ' '));
  // The columns probe the parts of the line: name, dots, the number right-aligned in 58 to 60, its
  // suffix from 61, the kind, and the day text in 72 to 80. Column 58 is blank for "42" but still
  // has the number's colour.
  const struct {
    int col;
    int fg;
  } colours[] = {{1, colText_fg},           {12, colText_fg},          {14, colOther_fg},
                 {58, colTextHighlight_fg}, {59, colTextHighlight_fg}, {61, colOther_fg},
                 {63, colText_fg},          {72, colTextHighlight_fg}, {80, colTextHighlight_fg}};
  for (const auto& c : colours) EXPECT_EQ(At(3, c.col).fg, c.fg) << "column " << c.col;
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{500, 2}})) << "the prompt tone";

  // At the end only Esc leaves; F1 aside, other keys beep.
  Type(" x");
  // With the blank and the x typed before it, Enter is the third key refused at the end line,
  // hence three beeps. Esc then ends the run, which also closes the data file.
  Key(keys::kEnter);
  Key(keys::kEsc);
  EXPECT_TRUE(Check());
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(hp.keyboard.Pending(), 0u);
  EXPECT_FALSE(dataFile.IsOpen());
}

// Three ways to end without a list: an empty file, no kind ticked, and no date within the limits.
// Each shows a message that waits for a key, so an x is queued before each run.
TEST_F(DateCheckTest, RefusalsAndNothingFound) {
  StartWith({});
  Key('x');
  ASSERT_TRUE(Check());
  EXPECT_NE(Find(9, "***  FILE IS EMPTY  ***"), 0) << ScreenDump();
  EXPECT_NE(Find(12, "you can CHECK DATES."), 0) << ScreenDump();

  StartWithBirthdays(3);
  // None of these four values is "X", so no kind counts as ticked although all three contacts have
  // a birthday today.
  TickKinds(" ", "", "x", "Y");
  Key('x');
  ASSERT_TRUE(Check());
  EXPECT_NE(Find(11, " No Dates Have Been Selected for Checks "), 0) << ScreenDump();
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{300, 3}, {150, 3}}));

  TickKinds("X", " ", " ", " ");
  // From 06-01-2026 the next 12-21 is 203 days ahead and the last one 162 days back, both far
  // outside the windows of 30 and 14.
  hp.clock.today = "06-01-2026";
  // The tones are compared as a whole list, so those of the run before must be cleared or they
  // would be counted again.
  Tones().clear();
  Key('x');
  ASSERT_TRUE(Check());
  EXPECT_NE(Find(11, " No Dates Found for Specified Limits or Filters "), 0) << ScreenDump();
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{300, 3}, {150, 3}}));
  EXPECT_EQ(hp.keyboard.Pending(), 0u);
}

TEST_F(DateCheckTest, FiltersRestrictTheCheck) {
  std::vector<ContactRecord> records = Numbered(4);
  for (auto& r : records) SetDate(r, 0, "12", "21", "1990");
  // The filter "P" finds this record by the last letter of "VIP": one matching code among several
  // is enough.
  records[2].Set(Field::codes, "VIP");
  StartWith(records);
  filterCodes = "P";
  // The status line prints the stored summary, so it has to be rebuilt by hand after `filterCodes`
  // is changed directly.
  filterSummary = BuildFilterSummary();
  EXPECT_FALSE(Check());
  EXPECT_EQ(Text(3, 1, 12), "First Name00");
  EXPECT_EQ(Text(25, 1, 10), "Filters=P ");
  EXPECT_EQ(Text(4, 1, 10), std::string(10, ' ')) << "one record passes";
  EXPECT_TRUE(EndShown());

  filterCodes = "Q";
  filterSummary = BuildFilterSummary();
  Key('x');
  ASSERT_TRUE(Check());
  EXPECT_NE(Find(11, " No Dates Found for Specified Limits or Filters "), 0) << ScreenDump();
}

TEST_F(DateCheckTest, TwentyDatesFillAPageAndThePauseComesFirst) {
  // Dates fill rows 3 to 22, so the 20th lands on row 3 + 19 = 22. The pause comes as soon as the
  // page is full, even with no 21st date to follow.
  StartWithBirthdays(20);
  EXPECT_FALSE(Check());
  EXPECT_EQ(Text(22, 1, 14), "First Name020'");
  EXPECT_FALSE(EndShown()) << "the pause comes before the end line";
  EXPECT_NE(Find(24, "Press SPACEBAR to continue . . ."), 0);
  EXPECT_TRUE(Tones().empty()) << "no prompt tone at a page pause";

  // This is a new run: x is refused with a beep at the pause, and the blank goes on to a second
  // page that holds no dates, just the end line.
  Type("x ");
  EXPECT_FALSE(Check());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(EndShown());
  EXPECT_EQ(Row(3), std::string(80, ' ')) << "page 2 is empty";
  EXPECT_EQ(Row(22), std::string(80, ' '));
}

TEST_F(DateCheckTest, TheTwentyFirstDateGoesToPageTwo) {
  StartWithBirthdays(21);
  Type(" ");
  EXPECT_FALSE(Check());
  EXPECT_EQ(Text(3, 1, 14), "First Name021'");
  EXPECT_EQ(Row(4), std::string(80, ' '));
  EXPECT_TRUE(EndShown());

  // Esc at a pause ends the check at once.
  Key(keys::kEsc);
  EXPECT_TRUE(Check());
  EXPECT_FALSE(dataFile.IsOpen());
}

TEST_F(DateCheckTest, HelpAtAPauseStartsAgainAtPageOne) {
  // 45 dates make pages of 20, 20 and 5, with pauses after the first two. One blank therefore
  // brings the run to the second pause, where F1 opens the help page.
  StartWithBirthdays(45);
  Type(" ");
  Ext(keys::kF1);  // at the pause after page 2
  EXPECT_FALSE(Check());
  EXPECT_TRUE(ShowsPage("CHECKING DATES")) << ScreenDump();

  Type(" ");
  Ext(keys::kF1);
  Key(keys::kEsc);  // leaves the help page
  EXPECT_FALSE(Check());
  EXPECT_EQ(Text(3, 1, 14), "First Name001'") << "page 1 again\n" << ScreenDump();
  EXPECT_EQ(Text(1, CentreColumn(43), 9), "Scanning ") << "the scanning screen drawn afresh";
  Type(" ");
  EXPECT_FALSE(Check());
  EXPECT_EQ(Text(3, 1, 14), "First Name021'") << "and on to page 2";
}

TEST_F(DateCheckTest, HelpAtTheEndStartsAgainAtPageOne) {
  // 25 dates leave 5 for page 2, so after one blank the run is at the end line when F1 comes.
  // Leaving help lists page 1 again and stops at its pause, which is why the end line is gone.
  StartWithBirthdays(25);
  Type(" ");
  Ext(keys::kF1);
  Key(keys::kEsc);
  EXPECT_FALSE(Check());
  EXPECT_EQ(Text(3, 1, 14), "First Name001'") << ScreenDump();
  EXPECT_FALSE(EndShown());
}

// The list as plain text, from the files of the directory.
class DateListTextTest : public ScenarioTest {
 protected:
  // The text, or "error: " and the failure's detail.
  std::string Text() {
    // Inside this fixture the name hides the `Text` with row, column and width that the screen
    // tests use. Failures become text so that one comparison covers both outcomes.
    try {
      return DateListText();
    } catch (const Failure& failure) {
      return "error: " + failure.detail;
    }
  }
};

TEST_F(DateListTextTest, ReadsTheOptionsAndTheContactsAndWritesNothing) {
  // Both missing-file messages end with this text. The options file is looked for first: zeb.dat
  // is reported only once zeb.cfg exists.
  const std::string where =
      " in the TELLARA directory " + platform::DirectoryPath() + " (TELLARA_DIR chooses another)";
  EXPECT_EQ(Text(), "error: no zeb.cfg" + where);
  TickKinds("X", "X", " ", " ");
  checkDaysAhead = "3";
  checkDaysPast = "0";
  SaveOptions();
  EXPECT_EQ(Text(), "error: no zeb.dat" + where);

  // Names are stored as code page 437 bytes and expected back as Unicode text, so \x81 and \x82
  // must come out as u-umlaut and e-acute.
  ContactRecord chloe = BornOn("12", "22", "1990", "M\x81ller");  // code page 437 u-umlaut
  chloe.Set(Field::firstMiddle, "Chlo\x82");
  chloe.Set(Field::spouseName, "Ben");
  SetDate(chloe, 1, "12", "24", "2015");
  // The deleted record and the incomplete one at the end must add no line. The list keeps record
  // order, not date order, so Chloé's anniversary in 3 days comes before Nobody's birthday in 2.
  const std::string bytes = FileOf({BornOn("12", "21", "1980"), Deleted(BornOn("12", "21", "1970")),
                                    chloe, BornOn("12", "23", "1980", "Nobody")}) +
                            "part of a record";
  dir.Write("zeb.dat", bytes);
  // Clears the ticks and windows from memory, so the expected lines can appear only if they are
  // read back from the saved options.
  ResetSettings();  // the settings come from zeb.cfg
  // Taken before the call and compared after it, together with the bytes of zeb.dat, to show that
  // listing neither adds a file nor changes the data.
  const auto names = dir.Names();
  EXPECT_EQ(Text(),
            "    Today  Ann Lee's 46th B'day\n"
            " Tomorrow  Chlo\u00e9 M\u00fcller's 36th B'day\n"
            "   3 days  Chlo\u00e9 & Ben M\u00fcller's 11th Anniv\n"
            "   2 days  Ann Nobody's 46th B'day\n");
  EXPECT_EQ(dir.Names(), names);
  EXPECT_EQ(dir.Read("zeb.dat"), bytes);

  filterCity = "Nowhere";
  filterSummary = BuildFilterSummary();
  EXPECT_NE(Text().find("Ann Nobody"), std::string::npos) << "filters do not apply";

  // One line is too few for the options file. `rfind` with position 0 tests for a prefix, so the
  // rest of the message may vary.
  dir.Write("zeb.cfg", "\"Ann\"\r\n");
  EXPECT_EQ(Text().rfind("error: zeb.cfg ends at line 1", 0), 0u) << Text();
}

// A name holding line ends, a form feed or an escape sequence (a damaged or
// hand-made zeb.dat) is one line of plain text still: it can neither split
// the list nor act on the terminal of the login script.
TEST_F(DateListTextTest, ControlCodesInANameAreShownNotSent) {
  TickKinds("X", " ", " ", " ");
  checkDaysAhead = "3";
  checkDaysPast = "0";
  SaveOptions();
  // Each control byte is shown as a caret and the character 64 places higher: carriage return is
  // 13, and 13 + 64 = 77 is "M", giving ^M. The expected text has a single line end, the one that
  // closes the list's own line.
  ContactRecord record = BornOn("12", "21", "1980", "Lee\r\nFake\fline");
  record.Set(Field::firstMiddle, "\x1B]0;title\x07\x1B[2J");
  dir.Write("zeb.dat", FileOf({record}));
  EXPECT_EQ(Text(), "    Today  ^[]0;title^G^[[2J Lee^M^JFake^Lline's 46th B'day\n");
}

}  // namespace
}  // namespace tellara::testing
