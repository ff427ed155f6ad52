// The real binary in a real terminal: contacts added and edited through the
// ZEB FILE MENU stay in zeb.dat and come back in name order at the next start.
#include <filesystem>
#include <string>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

// The text of a field of slot n of a data file, without trailing blanks.
std::string FieldOf(const std::string& file, int n, int offset, int width) {
  std::string text = file.substr(static_cast<size_t>((n - 1) * kRecordLength + offset),
                                 static_cast<size_t>(width));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

const char* const kFileMenu = "Z E B   F I L E   M E N U";
const char* const kPickerPrompt =
    "Type LETTER of Record to Edit or Select with Arrow and Press ENTER";

TEST(ContactsE2e, AddEditAndFindThemAgainInNameOrder) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    session.Type("1");
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    ASSERT_TRUE(session.WaitFor("1  Add New Record"));

    // The first contact, saved with F10.
    ASSERT_NO_FATAL_FAILURE(AddContact(session, 1, "Konrad", "Zuse"));
    ASSERT_TRUE(session.WaitFor(kFileMenu));

    // The second, saved with Enter in the last field and Yes.
    session.Type("a");
    ASSERT_TRUE(session.WaitFor("Record Number 2"));
    session.Send("Tab");
    session.Type("Ada");
    session.Send("Tab");
    session.Type("Lovelace");
    for (int i = 0; i < 14; ++i) session.Send("Tab");  // to the home state
    session.Type("ny");
    session.Send("PageDown");
    session.Send("Enter");
    ASSERT_TRUE(session.WaitFor("Save to ZEB data file (Yes/No)?"));
    session.Type("y");
    ASSERT_TRUE(session.WaitForGone("ADD RECORD"));
    ASSERT_TRUE(session.WaitFor(kFileMenu));

    // Edit the one that sorts last: line B of the picker.
    session.Type("e");
    ASSERT_TRUE(session.WaitFor(kPickerPrompt));
    ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T"));
    const std::string list = session.Screen();
    ASSERT_NE(list.find("Lovelace, Ada"), std::string::npos) << list;
    EXPECT_LT(list.find("Lovelace, Ada"), list.find("Zuse, Konrad")) << list;
    session.Type("b");
    ASSERT_TRUE(session.WaitFor("EDIT RECORD"));
    ASSERT_TRUE(session.WaitFor("Record Number 1 of 2"));
    ASSERT_TRUE(session.WaitFor("Zuse"));
    for (int i = 0; i < 12; ++i) session.Send("Tab");  // to the job
    session.Type("engineer");
    session.Send("F10");
    ASSERT_TRUE(session.WaitForGone("EDIT RECORD"));
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    ExitFromFileMenu(session);
  }

  const std::string file = dir.Read("zeb.dat");
  ASSERT_EQ(file.size(), 2u * kRecordLength);
  EXPECT_EQ(FieldOf(file, 1, 25, 15), "Zuse");
  EXPECT_EQ(FieldOf(file, 1, 5, 20), "Konrad");
  EXPECT_EQ(FieldOf(file, 1, 116, 15), "engineer");
  EXPECT_EQ(FieldOf(file, 2, 25, 15), "Lovelace");
  EXPECT_EQ(FieldOf(file, 2, 5, 20), "Ada");
  EXPECT_EQ(FieldOf(file, 2, 206, 2), "NY") << "the state is stored upper-cased";

  // The next start finds them again, listed in name order.
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  session.Type("1");
  ASSERT_TRUE(session.WaitFor(kFileMenu));
  session.Type("2");
  ASSERT_TRUE(session.WaitFor(kPickerPrompt));
  ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T"));
  const std::string list = session.Screen();
  const size_t ada = list.find("A     Lovelace, Ada");
  const size_t konrad = list.find("B     Zuse, Konrad");
  ASSERT_NE(ada, std::string::npos) << list;
  ASSERT_NE(konrad, std::string::npos) << list;
  EXPECT_LT(ada, konrad);
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor(kFileMenu));
  ExitFromFileMenu(session);
}

// zeb.dat removed while the program runs: the error box says so, and what to
// do about it; undo brings back the contacts the run began with.
TEST(ContactsE2e, ADataFileRemovedWhileRunningIsReportedAsSuch) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  const std::string file = ContactBytes("Zuse", "Konrad") + ContactBytes("Hopper", "Grace");
  dir.Write("zeb.dat", file);
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  std::filesystem::remove(dir.File("zeb.dat"));
  session.Type("1");
  ASSERT_TRUE(session.WaitFor(kFileMenu));
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("E R R O R"));
  ASSERT_TRUE(session.WaitFor("ZEB.DAT was removed while TELLARA was running."));
  ASSERT_TRUE(session.WaitFor("Undo (main menu 5) brings back the records TELLARA started with."));
  EXPECT_EQ(session.Screen().find("ZEB.HLP"), std::string::npos) << session.Screen();
  EXPECT_FALSE(dir.Exists("zeb.dat")) << "no empty file in its place";
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));

  ASSERT_NO_FATAL_FAILURE(UndoFromMainMenu(session));
  EXPECT_EQ(dir.Read("zeb.dat"), file);
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

// "Contact07", "F07" and so on.
std::string Two(int i) {
  return (i < 10 ? "0" : "") + std::to_string(i);
}

// More contacts than one screen holds: the list pages on with Space, a line of
// the second page is chosen with the arrows and Enter, and the renamed
// contact moves to the front, also after a restart. The file starts with a
// deleted slot between live ones, which the start squeezes out.
TEST(ContactsE2e, PagesThroughTwentyFiveContactsAndEditsOneOnTheSecondPage) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  // Slots: Contact25, Contact24, a deleted one, Contact23, ..., Contact01.
  std::string file = ContactBytes("Contact25", "F25") + ContactBytes("Contact24", "F24") +
                     ContactBytes("Gone", "G", true);
  for (int i = 23; i >= 1; --i) file += ContactBytes("Contact" + Two(i), "F" + Two(i));
  dir.Write("zeb.dat", file);
  std::string compacted = file;
  compacted.erase(2 * kRecordLength, kRecordLength);
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    EXPECT_EQ(dir.Read("zeb.dat"), compacted);
    EXPECT_EQ(dir.Read("zeb.bak"), compacted);
    session.Type("1");
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    session.Type("2");
    ASSERT_TRUE(session.WaitFor(kPickerPrompt));
    ASSERT_TRUE(session.WaitFor("Press SPACEBAR for Next Screen"));
    std::string page = session.Screen();
    EXPECT_NE(page.find("A     Contact01, F01"), std::string::npos) << page;
    EXPECT_NE(page.find("T     Contact20, F20"), std::string::npos) << page;
    EXPECT_EQ(page.find("Contact21"), std::string::npos) << page;

    session.Send("Space");
    ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T"));
    page = session.Screen();
    EXPECT_NE(page.find("A     Contact21, F21"), std::string::npos) << page;
    EXPECT_NE(page.find("E     Contact25, F25"), std::string::npos) << page;
    EXPECT_EQ(page.find("Contact20"), std::string::npos) << page;
    EXPECT_EQ(page.find("Press SPACEBAR"), std::string::npos) << page;

    // Line C of the second page: Contact23, now in slot 3.
    session.Send("Down");
    session.Send("Down");
    session.Send("Enter");
    ASSERT_TRUE(session.WaitFor("EDIT RECORD"));
    ASSERT_TRUE(session.WaitFor("Record Number 3 of 25"));
    ASSERT_TRUE(session.WaitFor("Contact23"));
    session.Send("Tab");
    session.Send("Tab");  // to the last name
    session.Send("C-d");
    session.Type("Aardvark");
    session.Send("F10");
    ASSERT_TRUE(session.WaitForGone("EDIT RECORD"));
    ASSERT_TRUE(session.WaitFor(kFileMenu));

    session.Type("e");
    ASSERT_TRUE(session.WaitFor("Press SPACEBAR for Next Screen"));
    page = session.Screen();
    EXPECT_NE(page.find("A     Aardvark, F23"), std::string::npos) << page;
    EXPECT_NE(page.find("B     Contact01, F01"), std::string::npos) << page;
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor(kFileMenu));
    ExitFromFileMenu(session);
  }
  const std::string edited = dir.Read("zeb.dat");
  ASSERT_EQ(edited.size(), 25u * kRecordLength);
  EXPECT_EQ(FieldOf(edited, 3, 25, 15), "Aardvark");
  EXPECT_EQ(FieldOf(edited, 3, 5, 20), "F23");
  EXPECT_EQ(edited.substr(0, 2 * kRecordLength), compacted.substr(0, 2 * kRecordLength));
  EXPECT_EQ(edited.substr(3 * kRecordLength), compacted.substr(3 * kRecordLength));
  EXPECT_EQ(dir.Read("zeb.bak"), compacted) << "the backup is the file as the run began";

  // The next start: the renamed contact first, the second page ends with Contact25.
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  EXPECT_EQ(dir.Read("zeb.bak"), edited);
  session.Type("1");
  ASSERT_TRUE(session.WaitFor(kFileMenu));
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("Press SPACEBAR for Next Screen"));
  std::string page = session.Screen();
  EXPECT_NE(page.find("A     Aardvark, F23"), std::string::npos) << page;
  EXPECT_NE(page.find("T     Contact19, F19"), std::string::npos) << page;
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor("E N D   O F   L I S T"));
  page = session.Screen();
  EXPECT_NE(page.find("C     Contact22, F22"), std::string::npos) << page;
  EXPECT_NE(page.find("D     Contact24, F24"), std::string::npos) << page;
  EXPECT_NE(page.find("E     Contact25, F25"), std::string::npos) << page;
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor(kFileMenu));
  ExitFromFileMenu(session);
}

}  // namespace
}  // namespace tellara::e2e
