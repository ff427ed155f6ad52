// The print spooler backend and the system clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "platform/lp_printer.h"
#include "platform/system_clock.h"
#include "test_support.h"

namespace tellara::platform {
namespace {

using testing::FailureOf;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The printer must look after SIGPIPE itself.
    signal(SIGPIPE, SIG_DFL);
  }
  std::string ReadJob() { return dir_.Read("job"); }
  testing::TempDir dir_{"tellara-printer-test"};
};

TEST_F(PrinterTest, SpoolsEachJobInUtf8) {
  LpPrinter printer({"sh", "-c", "cat >> \"$0\"", dir_.File("job")});
  printer.EndJob();  // no job: nothing happens
  EXPECT_FALSE(printer.JobOpen());
  printer.Write("Caf\x82 \xCD\xCD\r\n");
  EXPECT_TRUE(printer.JobOpen());
  printer.Write("\f");
  printer.EndJob();
  EXPECT_FALSE(printer.JobOpen());
  EXPECT_EQ(ReadJob(), "Caf\u00E9 \u2550\u2550\r\n\f");
  printer.Write("second\r\n");
  printer.EndJob();
  EXPECT_EQ(ReadJob(), "Caf\u00E9 \u2550\u2550\r\n\fsecond\r\n");
}

TEST_F(PrinterTest, MissingSpoolerIsDeviceUnavailable) {
  LpPrinter printer({dir_.File("no-such-lp")});
  Failure f = FailureOf([&] { printer.Write("x\r\n"); });
  EXPECT_EQ(f.number, 68);
  EXPECT_NE(f.detail.find("no-such-lp"), std::string::npos) << f.detail;
  EXPECT_FALSE(printer.JobOpen());
}

// A refused job is failure 68 when the spooler knows no printer to send it
// to (as when its scheduler is not running), else 25; what it said is kept.
TEST_F(PrinterTest, RefusedJobIsAFailureWithWhatTheSpoolerSaid) {
  const struct {
    const char* said;
    int number;
  } cases[] = {
      {"lp: Error - No default destination.", 68},
      {"lp: Error - The printer or class does not exist.", 68},
      {"lp: Error - LPDEST environment variable names default destination that does not exist.",
       68},
      {"lp: Destination \"pdf\" is not accepting jobs.", 25},
  };
  for (const auto& c : cases) {
    LpPrinter printer(
        {"sh", "-c", std::string("cat >/dev/null; echo '") + c.said + "' >&2; exit 1"});
    printer.Write("x\r\n");
    Failure f = FailureOf([&] { printer.EndJob(); });
    EXPECT_EQ(f.number, c.number) << c.said;
    EXPECT_EQ(f.detail, c.said);
    EXPECT_FALSE(printer.JobOpen());
  }
}

// Each job carries the spooler options of the page format it was begun with.
TEST_F(PrinterTest, JobsCarryTheOptionsOfTheirPageFormat) {
  LpPrinter printer(
      {"sh", "-c", "cat >/dev/null; shift; echo \"$*\" >> \"$0\"", dir_.File("job"), "options:"});
  printer.BeginJob(PageFormat{12, 7.5, 36, ""});
  printer.Write("report\r\n");
  printer.BeginJob(PageFormat{10, 6, 0, "Custom.10x4in"});  // ends the report's job
  EXPECT_FALSE(printer.JobOpen());
  printer.Write("envelope\f");
  printer.EndJob();
  EXPECT_EQ(ReadJob(),
            "-o cpi=12 -o lpi=7.5 -o page-left=36 -o page-right=36 -o page-top=36 "
            "-o page-bottom=36\n"
            "-o cpi=10 -o lpi=6 -o page-left=0 -o page-right=0 -o page-top=0 -o page-bottom=0 "
            "-o media=Custom.10x4in\n");
}

TEST_F(PrinterTest, SpoolerThatStopsReadingDoesNotKillTheProgram) {
  LpPrinter printer({"sh", "-c", "exec 0<&-; echo 'printer on fire' >&2; exit 2"});
  const std::string block(64 * 1024, 'x');
  Failure f = FailureOf([&] {
    for (int i = 0; i < 64; ++i) printer.Write(block);
  });
  EXPECT_EQ(f.number, 25);
  EXPECT_EQ(f.detail, "printer on fire");
  EXPECT_FALSE(printer.JobOpen());
  // The next job starts afresh.
  Failure again = FailureOf([&] {
    for (int i = 0; i < 64; ++i) printer.Write(block);
  });
  EXPECT_EQ(again.number, 25);
}

// A spooler that does not answer: the wait on it ends at its deadline, or
// when the user presses Esc. It is ended then (SIGKILL after a SIGTERM it
// may ignore) and reaped: the program has no child left, not even a zombie.
TEST_F(PrinterTest, SpoolerThatDoesNotAnswerIsEndedAndReaped) {
  const std::string block(256 * 1024, 'x');  // more than a pipe holds
  const struct {
    const char* what;
    const char* lp;     // the fake lp on PATH
    bool reads;         // it takes the job: the wait is for its end
    int escAfterLooks;  // Esc at this look at the keyboard; 0: never
    const char* detail;
  } cases[] = {
      {"never reads", "exec sleep 1000", false, 0, "lp did not answer within 1 second"},
      {"reads, never ends", "cat >/dev/null; exec sleep 1000", true, 0,
       "lp did not answer within 1 second"},
      {"ignores SIGTERM", "trap '' TERM; cat >/dev/null; while :; do sleep 1; done", true, 0,
       "lp did not answer within 1 second"},
      {"never reads, Esc", "exec sleep 1000", false, 3, "the wait for lp was ended with Esc"},
      {"never ends, Esc", "cat >/dev/null; exec sleep 1000", true, 3,
       "the wait for lp was ended with Esc"},
  };
  const std::string path = std::getenv("PATH");
  setenv("PATH", (dir_.path() + ":" + path).c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("lp", std::string("#!/bin/sh\n") + c.lp + "\n");
    chmod(dir_.File("lp").c_str(), 0755);
    int looks = 0;
    SpoolerWait wait{.answerTime = c.escAfterLooks == 0 ? std::chrono::milliseconds(300)
                                                        : std::chrono::milliseconds(3600 * 1000),
                     .stopped = [&] { return ++looks == c.escAfterLooks; },
                     .keysAfter = std::chrono::milliseconds(0)};
    LpPrinter printer(wait);
    const Failure f = FailureOf([&] {
      printer.Write(c.reads ? "report\r\n" : block);
      printer.EndJob();
    });
    EXPECT_EQ(f.number, 24);
    EXPECT_EQ(f.detail, c.detail);
    EXPECT_FALSE(printer.JobOpen());
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
    EXPECT_EQ(errno, ECHILD);
    // The next job starts afresh.
    dir_.Write("lp", "#!/bin/sh\ncat >> \"" + dir_.File("job") + "\"\n");
    EXPECT_NO_THROW({
      printer.Write("next\r\n");
      printer.EndJob();
    });
    EXPECT_EQ(ReadJob(), "next\r\n");
    std::remove(dir_.File("job").c_str());
  }
  setenv("PATH", path.c_str(), 1);
}

// While the spooler answers in its usual fraction of a second, the keys
// typed meanwhile are not the wait's: they stay for the screens after it.
TEST_F(PrinterTest, KeysAreLeftAloneWhileTheSpoolerAnswers) {
  int looks = 0;
  LpPrinter printer({"sh", "-c", "sleep 0.1; cat > \"$0\"", dir_.File("job")},
                    SpoolerWait{.stopped =
                                    [&] {
                                      ++looks;
                                      return true;
                                    },
                                .keysAfter = std::chrono::hours(1)});
  printer.Write("x\r\n");
  printer.EndJob();
  EXPECT_EQ(ReadJob(), "x\r\n");
  EXPECT_EQ(looks, 0);
}

TEST_F(PrinterTest, SystemSpoolerIsLp) {
  if (system("command -v lp >/dev/null 2>&1") == 0) GTEST_SKIP() << "lp is installed here";
  LpPrinter printer;
  Failure f = FailureOf([&] { printer.Write("x"); });
  EXPECT_EQ(f.number, 68);
  EXPECT_NE(f.detail.find("lp"), std::string::npos);
}

TEST(SystemClock, TodayAndTimeOfDay) {
  SystemClock clock;
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char expected[16];
  std::strftime(expected, sizeof expected, "%m-%d-%Y", &local);
  std::string today = clock.Today();
  EXPECT_TRUE(std::regex_match(today, std::regex("[0-9]{2}-[0-9]{2}-[0-9]{4}"))) << today;
  if (local.tm_hour != 23 || local.tm_min != 59) {
    EXPECT_EQ(today, expected);
  }
  int seconds = clock.SecondsOfDay();
  int expectedSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  EXPECT_GE(seconds, 0);
  EXPECT_LT(seconds, 86400);
  EXPECT_LE(std::abs(seconds - expectedSeconds), 2);
}

}  // namespace
}  // namespace tellara::platform
