// The real binary in a real terminal: contacts deleted one by one and all at
// once, brought back by Undo Changes in the same run, and gone for good after
// a restart.
#include <string>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

const char* const kFileMenu = "Z E B   F I L E   M E N U";
const char* const kDeletePrompt = "Type LETTER of Record to Delete (* = ALL)";

// Slots 1 to 5; in name order A Babbage, B Hopper, C Lovelace, D Turing, E Zuse.
const std::string kZuse = ContactBytes("Zuse", "Konrad"), kBabbage = ContactBytes("Babbage", "C"),
                  kLovelace = ContactBytes("Lovelace", "Ada"),
                  kHopper = ContactBytes("Hopper", "Grace"),
                  kTuring = ContactBytes("Turing", "Alan");

// 3 on the ZEB FILE MENU: the delete list, to its end.
bool OpenDeleteList(const TmuxSession& session) {
  session.Type("3");
  return session.WaitFor(kDeletePrompt) && session.WaitFor("E N D   O F   L I S T");
}

// From the main menu: the edit list of the ZEB FILE MENU, as it stands when
// the whole list is shown; then out of the program.
std::string EditList(const TmuxSession& session) {
  session.Type("1");
  if (!session.WaitFor(kFileMenu)) return session.Screen();
  session.Type("2");
  if (!session.WaitFor("E N D   O F   L I S T")) return session.Screen();
  const std::string list = session.Screen();
  session.Send("Escape");
  if (session.WaitFor(kFileMenu)) ExitFromFileMenu(session);
  return list;
}

TEST(DeletionE2e, DeleteOneAndAllUndoThemAndFindTheNextDeletionGoneAfterARestart) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  const std::string start = kZuse + kBabbage + kLovelace + kHopper + kTuring;
  dir.Write("zeb.dat", start);
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    session.Type("1");
    ASSERT_TRUE(session.WaitFor(kFileMenu));

    // One contact, by its letter: deleted at once.
    ASSERT_TRUE(OpenDeleteList(session));
    ASSERT_TRUE(session.WaitFor("B     Hopper, Grace"));
    session.Type("b");
    ASSERT_TRUE(session.WaitFor("1 record(s) have been deleted"));
    EXPECT_EQ(dir.Read("zeb.dat"), kZuse + kBabbage + kLovelace + kTuring);
    session.Send("Space");
    ASSERT_TRUE(session.WaitFor(kFileMenu));

    // All the others, after the question.
    ASSERT_TRUE(OpenDeleteList(session));
    EXPECT_EQ(session.Screen().find("Hopper"), std::string::npos) << session.Screen();
    session.Type("*");
    ASSERT_TRUE(session.WaitFor("All Records in ZEB Data File Will Be Deleted"));
    ASSERT_TRUE(session.WaitFor("Continue and Delete All Records in File (Yes/No)?"));
    session.Type("y");
    ASSERT_TRUE(session.WaitFor("All Records Have Been Deleted - File Is Empty"));
    EXPECT_EQ(dir.Read("zeb.dat"), "");
    session.Send("Space");
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    session.Type("3");
    ASSERT_TRUE(session.WaitFor("FILE IS EMPTY"));
    ASSERT_TRUE(session.WaitFor("you can DELETE."));
    session.Send("Space");
    ASSERT_TRUE(session.WaitFor(kFileMenu));

    // Undo in the same run: every contact is back.
    session.Type("r");
    ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
    ASSERT_NO_FATAL_FAILURE(UndoFromMainMenu(session));
    EXPECT_EQ(dir.Read("zeb.dat"), start);
    session.Type("1");
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    ASSERT_TRUE(OpenDeleteList(session));
    ASSERT_TRUE(session.WaitFor("B     Hopper, Grace"));
    ASSERT_TRUE(session.WaitFor("E     Zuse, Konrad"));

    // The alphabetically last one goes; it stays gone.
    session.Type("e");
    ASSERT_TRUE(session.WaitFor("1 record(s) have been deleted"));
    session.Send("Space");
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    ExitFromFileMenu(session);
  }
  const std::string afterRun = kBabbage + kLovelace + kHopper + kTuring;
  EXPECT_EQ(dir.Read("zeb.dat"), afterRun);
  EXPECT_EQ(dir.Read("zeb.bak"), start) << "the backup of the run is only read";

  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  EXPECT_EQ(dir.Read("zeb.bak"), afterRun) << "the new run's backup";
  const std::string list = EditList(session);
  EXPECT_NE(list.find("A     Babbage, C"), std::string::npos) << list;
  EXPECT_NE(list.find("D     Turing, Alan"), std::string::npos) << list;
  EXPECT_EQ(list.find("Zuse"), std::string::npos) << list;
}

// A contact who lives in `city` (home address).
std::string ContactIn(const std::string& last, const std::string& first, const std::string& city) {
  std::string record = ContactBytes(last, first);
  record.replace(191, city.size(), city);  // homeCity
  return record;
}

TEST(DeletionE2e, AFilteredGroupGoesAndTheOthersStayInOrderAfterARestart) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  const std::string macon1 = ContactIn("Zuse", "Konrad", "Macon"),
                    other1 = ContactIn("Babbage", "C", "Atlanta"),
                    macon2 = ContactIn("Lovelace", "Ada", "MACON"),
                    other2 = ContactIn("Hopper", "Grace", "Savannah");
  dir.Write("zeb.dat", macon1 + other1 + macon2 + other2);
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    session.Type("2");
    ASSERT_TRUE(session.WaitFor("F I L T E R S   M E N U"));
    session.Type("1");
    ASSERT_TRUE(session.WaitFor("Enter City Filter:"));
    session.Type("macon");
    session.Send("Enter");
    ASSERT_TRUE(session.WaitFor("Filters=macon"));
    session.Type("r");
    ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
    session.Type("1");
    ASSERT_TRUE(session.WaitFor(kFileMenu));

    ASSERT_TRUE(OpenDeleteList(session));
    std::string list = session.Screen();
    EXPECT_NE(list.find("Lovelace, Ada"), std::string::npos) << list;
    EXPECT_EQ(list.find("Hopper"), std::string::npos) << "only the matching contacts: " << list;
    session.Type("*");
    ASSERT_TRUE(session.WaitFor("All Records Matching the Indicated Filters will Be Deleted"));
    ASSERT_TRUE(session.WaitFor("Continue with Group Deletion (Yes/No)?"));
    session.Type("y");
    ASSERT_TRUE(session.WaitFor("record(s) have been deleted"));
    EXPECT_NE(session.Screen().find("2 record(s) have been deleted"), std::string::npos)
        << session.Screen();
    EXPECT_EQ(dir.Read("zeb.dat"), other1 + other2) << "the others, in their order";
    session.Send("Space");
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    ExitFromFileMenu(session);
  }
  EXPECT_EQ(dir.Read("zeb.dat"), other1 + other2);

  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  const std::string list = EditList(session);
  EXPECT_NE(list.find("A     Babbage, C"), std::string::npos) << list;
  EXPECT_NE(list.find("B     Hopper, Grace"), std::string::npos) << list;
  EXPECT_EQ(list.find("Zuse"), std::string::npos) << list;
}

}  // namespace
}  // namespace tellara::e2e
