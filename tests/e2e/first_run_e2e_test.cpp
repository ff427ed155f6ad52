// The real binary in a real terminal: the first run from an empty TELLARA
// directory, the missing-files screen, and the run-time error handler.
#include <filesystem>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

// The title screen, the INITIAL SETUP, then PERSONAL DATA with `name` typed
// and Enter through all seven fields, up to the save question.
void ThroughSetupToTheQuestion(const TmuxSession& session, const std::string& name) {
  ASSERT_TRUE(session.WaitFor("Version 1.0", 15));
  ASSERT_TRUE(session.WaitFor("Strike any key to continue"));
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor("I N I T I A L   S E T U P"));
  EXPECT_NE(session.Screen().find("from Program Options on the MAIN MENU."), std::string::npos);
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor("PERSONAL DATA"));
  ASSERT_TRUE(session.WaitFor("Your Full Name  (Required):"));
  session.Type(name);
  for (int i = 0; i < 7; ++i) session.Send("Enter");
  ASSERT_TRUE(session.WaitFor("Save values to Custom Options file (Yes/No)?"));
}

TEST(FirstRunE2e, SetupSavedLeadsToTheMainMenu) {
  TellaraDir dir;
  TmuxSession session(dir);
  ThroughSetupToTheQuestion(session, "Grace Hopper");
  session.Type("y");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  EXPECT_NE(session.Screen().find("Grace Hopper"), std::string::npos) << "the header line";

  const std::string options = dir.Read("zeb.cfg");
  int lines = 0;
  size_t start = 0;
  for (size_t at; (at = options.find("\r\n", start)) != std::string::npos; start = at + 2) {
    EXPECT_EQ(options.substr(start, at - start).find('\n'), std::string::npos);
    ++lines;
  }
  EXPECT_EQ(lines, 91);
  EXPECT_EQ(start, options.size()) << "every line ends with CR LF";
  EXPECT_EQ(options.substr(0, 16), "\"Grace Hopper\"\r\n");
  EXPECT_TRUE(dir.Exists("zeb.dat"));

  EXPECT_EQ(session.ExitFromMainMenu(), 0);

  // The next start: the title screen, then straight to the main menu.
  TmuxSession again(dir);
  ASSERT_TRUE(again.WaitFor("Version 1.0", 15));
  again.Send("Space");
  ASSERT_TRUE(again.WaitFor("M A I N   M E N U"));
  EXPECT_NE(again.Screen().find("Grace Hopper"), std::string::npos);
  EXPECT_EQ(again.ExitFromMainMenu(), 0);
}

// Alt-N (Esc and n in one burst) on PERSONAL DATA is a key the form does not
// know: it neither ends the first run nor loses the name typed.
TEST(FirstRunE2e, AltNKeepsThePersonalData) {
  TellaraDir dir;
  TmuxSession session(dir);
  ASSERT_NO_FATAL_FAILURE(StartFirstRun(session, "Grace Hopper"));
  session.Send("M-n");
  session.Send("F10");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  EXPECT_EQ(dir.Read("zeb.cfg").substr(0, 16), "\"Grace Hopper\"\r\n");
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

TEST(FirstRunE2e, DecliningToSaveEndsWithoutWriting) {
  TellaraDir dir;
  TmuxSession session(dir);
  ThroughSetupToTheQuestion(session, "Grace Hopper");
  session.Type("n");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_FALSE(dir.Exists("zeb.cfg"));
  EXPECT_FALSE(dir.Exists("zeb.dat"));
  ExpectTerminalRestored(session, "after the program");
}

TEST(FirstRunE2e, MissingSupportFileShowsTheProblemScreen) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  std::filesystem::remove(dir.path() + "/zeb.hlp");
  TmuxSession session(dir);
  ASSERT_TRUE(session.WaitFor("Version 1.0", 15));
  session.Send("Space");
  ASSERT_TRUE(session.WaitFor("***  P R O B L E M  ***"));
  const std::string screen = session.Screen();
  for (const char* name : {"ZEB.ERR", "ZEB.IDX", "ZEB.HLP"}) {
    EXPECT_NE(screen.find(std::string(18, ' ') + name), std::string::npos) << name;
  }
  session.Send("Space");
  EXPECT_NE(session.WaitForExit(), 0);
  EXPECT_FALSE(dir.Exists("zeb.dat"));
  EXPECT_EQ(dir.Read("zeb.cfg"), OptionsFile("Test User"));
  ExpectTerminalRestored(session, "after the program");
}

// Main menu 6, PERSONAL DATA, `name` typed over the name, saved with F10.
void SaveNameFromMainMenu(const TmuxSession& session, const std::string& name) {
  session.Type("6");
  ASSERT_TRUE(session.WaitFor("O P T I O N S   M E N U"));
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("PERSONAL DATA"));
  session.Type(name);
  session.Send("F10");
}

// Saving the options fails when a directory has been put in the place of
// zeb.cfg: the error box, Esc, the main menu again.
TEST(ErrorHandlerE2e, FailureShowsTheErrorBoxAndEscReturnsToTheMenu) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  std::filesystem::remove(dir.path() + "/zeb.cfg");
  std::filesystem::create_directory(dir.path() + "/zeb.cfg");
  SaveNameFromMainMenu(session, "Grace");
  ASSERT_TRUE(session.WaitFor("!!!  E R R O R  !!!"));
  EXPECT_NE(session.Screen().find("(Report Error  75  at  0 )"), std::string::npos);
  EXPECT_NE(session.Screen().find("Press ESC to Abort"), std::string::npos);
  session.Type("x");
  session.Send("Enter");
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  EXPECT_EQ(session.Screen().find("E R R O R"), std::string::npos);
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

TEST(ErrorHandlerE2e, FailureWhileReportingEndsWithAReport) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  std::filesystem::remove(dir.path() + "/zeb.cfg");
  std::filesystem::create_directory(dir.path() + "/zeb.cfg");
  std::filesystem::remove(dir.path() + "/zeb.err");
  SaveNameFromMainMenu(session, "Grace");
  EXPECT_NE(session.WaitForExit(), 0);
  ASSERT_TRUE(session.WaitFor("while reporting failure 75"));
  EXPECT_NE(session.Screen().find("zeb.err"), std::string::npos) << session.Screen();
  ExpectTerminalRestored(session, "after the program");
}

}  // namespace
}  // namespace tellara::e2e
