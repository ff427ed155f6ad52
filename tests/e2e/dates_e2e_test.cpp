// The real binary under a faked date: a filter set on the FILTERS MENU
// restricts the picker and the date check; the CHECK run with the start-up
// check on and off; tellara --dates printing what the check shows.
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

// Two days before the year ends, so that a birthday on 2 January is still near although it falls
// in 2027. The ages and distances expected below are worked out from this day and change with it.
constexpr const char* kToday = "2026-12-30 10:00:00";

// A contact in the 572-byte record format: names, home city and birthday.
std::string Contact(const std::string& first, const std::string& last, const std::string& city,
                    const std::string& mmddyyyy) {
  // The record starts as blanks and each field is written over as many bytes as its text has, so
  // the length stays 572 and unused fields stay blank. A first name over 20 characters would run
  // into the last name at offset 25.
  std::string record(572, ' ');
  record.replace(5, first.size(), first);
  record.replace(25, last.size(), last);
  // The birthday is stored as eight digits without the dashes: "01-02-1990" becomes 01021990 at
  // offsets 65 to 72.
  record.replace(65, 2, mmddyyyy.substr(0, 2));
  record.replace(67, 2, mmddyyyy.substr(3, 2));
  record.replace(69, 4, mmddyyyy.substr(6, 4));
  record.replace(191, city.size(), city);
  return record;
}

// Dates around the turn of the year and around today (30 December 2026),
// and one far off.
std::string Contacts() {
  // The lists expected from the check follow this order, which is neither by last name nor by
  // distance; moving a contact here means moving its line there.
  return Contact("Ann", "Lee", "Atlanta", "01-02-1990") +
         Contact("Bob", "Stone", "Atlanta", "12-30-1980") +
         Contact("Cy", "Moss", "Savannah", "12-28-1975") +
         Contact("Dee", "Park", "Macon", "12-31-2000") +
         Contact("Eve", "Far", "Macon", "06-01-1999");
}

// The options file with the start-up check switched on or off.
std::string Options(bool checkAtStartup) {
  std::string file = OptionsFile("Test User");
  if (checkAtStartup) {
    // Matched together with the line before it, so that another "NO" in the file is not switched
    // instead. If the pair is missing, find gives npos and replace throws, which fails the test.
    const std::string off = "\"14\"\r\n\"NO\"\r\n";  // checkDaysPast, checkAtStartup
    file.replace(file.find(off), off.size(), "\"14\"\r\n\"YES\"\r\n");
  }
  return file;
}

std::vector<std::string> Lines(const std::string& text) {
  // A final line break adds no empty line: "a\nb\n" gives two lines.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The dated lines of the check's screen (rows 3 to 22) in the plain-text
// form of --dates: distance, name, number and kind.
std::vector<std::string> ScreenDates(const std::string& screen) {
  std::vector<std::string> dates;
  const std::vector<std::string> rows = Lines(screen);
  for (size_t r = 2; r < rows.size() && r < 22; ++r) {
    const std::string& row = rows[r];
    // A shorter row carries no distance in its last nine columns, and the substr at 71 could throw
    // on it.
    if (row.size() < 80) continue;
    std::string name = row.substr(0, 56);
    // Takes off the blanks and dots that fill the space up to the number.
    name.erase(name.find_last_not_of(" .") + 1);
    std::string number = row.substr(57, 5);
    number.erase(0, number.find_first_not_of(' '));
    // The distance keeps its padding to nine characters, as in " Tomorrow" or "   3 days", so the
    // result can be compared with a --dates line as it is.
    dates.push_back(row.substr(71, 9) + "  " + name + " " + number + " " + row.substr(63, 5));
  }
  return dates;
}

TEST(DatesE2e, AFilterRestrictsThePickerAndTheCheck) {
  TellaraDir dir;
  dir.Write("zeb.cfg", Options(false));
  dir.Write("zeb.dat", Contacts());
  TmuxSession session(dir, "", 80, 25, FakeDate(kToday));
  ASSERT_TRUE(session.PassTitleScreen());
  ASSERT_TRUE(session.WaitFor("December 30, 2026")) << "the faked date";

  session.Type("4");
  ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T"));
  // The list before any filter: Ann is in it, so her absence later is the filter's doing, while
  // Eve is missing for her date alone.
  std::string screen = session.Screen();
  EXPECT_NE(screen.find("Ann Lee's"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Eve Far's"), std::string::npos) << screen;
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));

  session.Type("2");
  ASSERT_TRUE(session.WaitFor("F I L T E R S   M E N U"));
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("Enter City Filter:"));
  // Typed in lower case although the records hold "Macon": the filter has to match regardless of
  // case.
  session.Type("macon");
  session.Send("Enter");
  ASSERT_TRUE(session.WaitFor("F I L T E R S   M E N U"));
  ASSERT_TRUE(session.WaitFor("Filters=macon"));
  session.Type("r");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  ASSERT_TRUE(session.WaitFor("Filters=macon"));

  session.Type("1");
  ASSERT_TRUE(session.WaitFor("Z E B   F I L E   M E N U"));
  session.Type("e");
  ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T"));
  screen = session.Screen();
  // The picker goes by city alone, so Eve is listed here despite her distant birthday, and the
  // letters count just the matching contacts.
  EXPECT_NE(screen.find("A     Far, Eve"), std::string::npos) << screen;
  EXPECT_NE(screen.find("B     Park, Dee"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Lee, Ann"), std::string::npos) << screen;
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("Z E B   F I L E   M E N U"));
  session.Type("r");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));

  session.Type("c");
  ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T"));
  // Filter and date range work together: Macon leaves Dee and Eve, and the dates then drop Eve.
  EXPECT_EQ(ScreenDates(session.Screen()),
            (std::vector<std::string>{" Tomorrow  Dee Park's 26th B'day"}))
      << session.Screen();
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

TEST(DatesE2e, TheCheckRunAndTheDatesForALoginScript) {
  TellaraDir dir;
  dir.Write("zeb.cfg", Options(true));
  dir.Write("zeb.dat", Contacts());
  // The age is the one reached on the birthday shown: Ann, born in 1990, turns 37 in January 2027,
  // while Bob, born in 1980, turns 46 in 2026.
  const std::vector<std::string> expected = {
      "   3 days  Ann Lee's 37th B'day",
      "    Today  Bob Stone's 46th B'day",
      "  -2 days  Cy Moss' 51st B'day",
      " Tomorrow  Dee Park's 26th B'day",
  };
  // No terminal needed: setsid leaves none.
  const std::string out =
      Shell("cd " + Quote(dir.path()) + " && TELLARA_DIR=. " + FakeDate(kToday) + " setsid " +
            Quote(TELLARA_BINARY) + " --dates 2>stderr.txt; echo status=$?");
  // The shell's echo adds the exit status as the last line; error output goes to a file of its own
  // and cannot mix with the dates.
  EXPECT_EQ(Lines(out), (std::vector<std::string>{expected[0], expected[1], expected[2],
                                                  expected[3], "status=0"}))
      << out;
  EXPECT_EQ(dir.Read("stderr.txt"), "");

  {
    TmuxSession session(dir, "CHECK", 80, 25, FakeDate(kToday));
    ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T", 15));
    // Held against the same list as the --dates output, so the two cannot drift apart.
    EXPECT_EQ(ScreenDates(session.Screen()), expected) << session.Screen();
    session.Send("Escape");
    EXPECT_EQ(session.WaitForExit(), 0) << "the check run ends after the check";
    ExpectTerminalRestored(session, "after the check run");
  }

  // With the setting off, CHECK goes on into the main menu.
  dir.Write("zeb.cfg", Options(false));
  TmuxSession session(dir, "c", 80, 25, FakeDate(kToday));
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U", 15));
  EXPECT_EQ(session.Screen().find("Strike any key"), std::string::npos) << "no title screen";
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

TEST(DatesE2e, DatesWithoutTheFilesSaySoAndFail) {
  TellaraDir dir;
  const std::string out = Shell("cd " + Quote(dir.path()) + " && TELLARA_DIR=. " +
                                Quote(TELLARA_BINARY) + " --dates 2>stderr.txt; echo status=$?");
  EXPECT_EQ(out, "status=1\n");
  // TELLARA_DIR is given as "." but the message names the full path; canonical also resolves
  // links, in case the temporary directory is reached through one.
  EXPECT_EQ(dir.Read("stderr.txt"), "tellara: no zeb.cfg in the TELLARA directory " +
                                        std::filesystem::canonical(dir.path()).string() +
                                        " (TELLARA_DIR chooses another)\n");
  EXPECT_FALSE(dir.Exists("zeb.dat")) << "nothing is written";
}

}  // namespace
}  // namespace tellara::e2e
