// The real binary in a real terminal: the main menu, the pointer, exit.
#include "tmux_session.h"

namespace tellara::e2e {
namespace {

TEST(MainMenuE2e, MenuPointerAndExit) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U", 15));
  std::string screen = session.Screen();
  EXPECT_NE(screen.find("Test User"), std::string::npos);
  EXPECT_NE(screen.find("1  Work with ZEB File"), std::string::npos);
  EXPECT_NE(screen.find("8  Exit Program"), std::string::npos);
  EXPECT_NE(screen.find("Filters=NONE"), std::string::npos);
  EXPECT_NE(screen.find("\u2550\u2550\u25BA"), std::string::npos) << "the pointer, in UTF-8";
  session.Send("Down");
  ASSERT_TRUE(session.WaitFor("\u25BA  2  Set Filters"));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("Confirm:  Exit TELLARA (Yes/No)?"));
  session.Type("y");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(MainMenuE2e, NoAnswerKeepsTheMenu) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U", 15));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("(Yes/No)?"));
  session.Type("n");
  ASSERT_TRUE(session.WaitFor("Enter Letter or Number of Selection"));
  session.Type("8");
  ASSERT_TRUE(session.WaitFor("(Yes/No)?"));
  session.Send("Enter");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(MainMenuE2e, SmallTerminalGetsANoticeUntilItGrows) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir, "", 60, 20);
  ASSERT_TRUE(session.WaitFor("80", 15));
  EXPECT_EQ(session.Screen().find("M A I N"), std::string::npos);
  session.Tmux("resize-window -t t -x 100 -y 30");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U", 15));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("(Yes/No)?"));
  session.Type("Y");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(MainMenuE2e, WithoutATerminalItSaysSoAndFails) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  const std::string out = Shell("cd " + Quote(dir.path()) + " && setsid " +
                                Quote(TELLARA_BINARY) + " </dev/null 2>&1; echo status=$?");
  EXPECT_NE(out.find("tellara:"), std::string::npos) << out;
  EXPECT_EQ(out.find("status=0"), std::string::npos) << out;
}

TEST(MainMenuE2e, HelpAndVersion) {
  EXPECT_NE(Shell(Quote(TELLARA_BINARY) + " --help").find("Usage: tellara"), std::string::npos);
  EXPECT_NE(Shell(Quote(TELLARA_BINARY) + " --version").find("tellara 1.0"), std::string::npos);
}

}  // namespace
}  // namespace tellara::e2e
