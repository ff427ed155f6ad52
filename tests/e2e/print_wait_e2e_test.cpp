// The real binary with a print spooler that never answers (an lp of the
// test's own, first on PATH): Esc ends the wait on it, the error box says the
// printer did not answer, and the program goes on with no spooler left.
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "print_scheduler.h"

namespace tellara::e2e {
namespace {

TEST(PrintWaitE2e, EscEndsTheWaitOnASpoolerThatNeverAnswers) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", ContactBytes("Lee", "Ann") + ContactBytes("Stone", "Bob"));
  // It takes nothing of the job and never ends.
  std::filesystem::create_directory(dir.File("bin"));
  dir.Write("bin/lp", "#!/bin/sh\necho $$ > " + Quote(dir.File("lp.pid")) + "\nexec sleep 1000\n");
  chmod(dir.File("bin/lp").c_str(), 0755);
  const std::string path = dir.File("bin") + ":" + std::getenv("PATH");
  TmuxSession session(dir, "", 80, 25, "env PATH=" + Quote(path));

  ASSERT_NO_FATAL_FAILURE(OpenReportFormatMenu(session));
  ASSERT_NO_FATAL_FAILURE(StartPrinting(session, "c", "C O M P L E T E   R E P O R T   M E N U"));
  pid_t lp = 0;
  ASSERT_TRUE(session.WaitUntil(
      [&] {
        std::ifstream in(dir.File("lp.pid"));
        return static_cast<bool>(in >> lp);
      },
      10, "the spooler"));
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("E R R O R"));
  EXPECT_TRUE(session.WaitFor("The printer did not answer: is it on, on line, with paper in it?"));
  EXPECT_TRUE(session.WaitFor("Report Error  24"));
  EXPECT_EQ(kill(lp, 0), -1) << "the spooler is still there, running or as a zombie";
  EXPECT_EQ(errno, ESRCH);
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

}  // namespace
}  // namespace tellara::e2e
