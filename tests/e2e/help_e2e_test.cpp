// The real binary in a real terminal: F1 on the main menu, a cross-reference
// letter, M, and Esc back to the main menu.
#include "tmux_session.h"

namespace tellara::e2e {
namespace {

TEST(HelpE2e, MainMenuHelpCrossReferencesAndEsc) {
  TellaraDir dir;
  // Written before the session starts, because a directory without zeb.cfg leads to the first-run
  // setup instead of the main menu.
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));

  session.Send("F1");
  ASSERT_TRUE(session.WaitFor("Help:  MAIN MENU"));
  std::string screen = session.Screen();
  EXPECT_NE(screen.find("P=File F=Filter 1=Rpts"), std::string::npos) << screen;
  EXPECT_NE(screen.find("M=Main H=Help\u2551ESC=Exit"), std::string::npos) << screen;
  EXPECT_NE(screen.find("For Additional Help, Type"), std::string::npos) << screen;
  // The spaced-out title belongs to the menu alone; the help heading "MAIN MENU" has no such
  // spacing and cannot match here.
  EXPECT_EQ(screen.find("M A I N   M E N U"), std::string::npos) << "help uses the whole screen";

  // Each key waits for the heading of the page before it, so it is typed on the page meant to take
  // it.
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("Help:  COMPLETE REPORT MENU"));
  session.Type("q");
  ASSERT_TRUE(session.WaitFor("Help:  QUICK PRINTING"));
  session.Type("M");
  ASSERT_TRUE(session.WaitFor("Help:  MAIN MENU"));

  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  // The menu title may appear while help text is still being cleared, so the screen is read again
  // only once both waits have passed.
  ASSERT_TRUE(session.WaitForGone("Help:"));
  screen = session.Screen();
  EXPECT_NE(screen.find("1  Work with ZEB File"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Filters=NONE"), std::string::npos) << screen;

  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

}  // namespace
}  // namespace tellara::e2e
