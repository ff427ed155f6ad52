// The console tone player against a fake console that records each
// KDMKTONE with the time it came, and against the real descriptors of this
// machine (which are no console, save a virtual console where there is one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/tone_player.h"
#include "platform/tone_test_support.h"

namespace tellara::platform {
namespace {

using namespace ::tellara::testing;

ConsoleTone::Options WithIoctl(FakeConsole& fake) {
  ConsoleTone::Options o;
  o.ioctl = fake.Ioctl();
  return o;
}

TEST(ConsoleTone, ToneArgIsLengthOverTimerCount) {
  struct Case {
    int hz, ms;
    unsigned long arg;
  };
  for (const Case& c : {Case{1000, 55, (55UL << 16) | 1193}, Case{2000, 110, (110UL << 16) | 597},
                        Case{19, 55, (55UL << 16) | 62799}, Case{0, 55, 0}, Case{18, 55, 0},
                        Case{440, 0, 0}, Case{1000, 70000, (0xffffUL << 16) | 1193}}) {
    EXPECT_EQ(ConsoleTone::ToneArg(c.hz, c.ms), c.arg) << c.hz << " Hz, " << c.ms << " ms";
  }
}

// Each tone for its length, in order: the generator is given the length, and
// the next tone comes only once the one before has ended.
TEST(ConsoleTone, PlaysEachToneForItsLengthInOrder) {
  FakeConsole fake;
  ConsoleTone tones(99, WithIoctl(fake));
  const auto t0 = Clock::now();
  tones.Play(1000, 2);
  tones.Play(0, 1);
  tones.Play(2000, 1);
  ASSERT_TRUE(tones.WaitIdle(5s));
  const auto idleAt = Clock::now();
  const std::vector<FakeConsole::Call> calls = fake.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].arg, ConsoleTone::ToneArg(1000, 110));
  EXPECT_EQ(calls[1].arg, 0u) << "a 0 Hz tone silences the generator";
  EXPECT_EQ(calls[2].arg, ConsoleTone::ToneArg(2000, 55));
  // Not sooner than the tones before it last (2 ticks, then 3, then all 4).
  EXPECT_GE(calls[1].at - t0, TicksToDuration(2));
  EXPECT_GE(calls[2].at - t0, TicksToDuration(3));
  EXPECT_GE(idleAt - t0, TicksToDuration(4)) << "idle only once the last tone has ended";
}

// A tone of 55 seconds, cut short: by Clear, or by destroying the player. The
// generator is silenced, the next tone never starts, and it is all over long
// before the tone would have ended.
TEST(ConsoleTone, ClearAndDestructionSilenceAtOnce) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "cleared");
    FakeConsole fake;
    auto tones = std::make_unique<ConsoleTone>(99, WithIoctl(fake));
    tones->Play(1000, 1000);
    tones->Play(500, 100);
    ASSERT_TRUE(fake.WaitForCall(ConsoleTone::ToneArg(1000, 54945), 5s));
    if (destroy) {
      tones.reset();
    } else {
      tones->Clear();
      EXPECT_TRUE(tones->WaitIdle(10s)) << "the tone was not cut short";
    }
    EXPECT_TRUE(fake.WaitForCall(0, 10s)) << "the generator was not silenced";
    const std::vector<FakeConsole::Call> calls = fake.Calls();
    ASSERT_GE(calls.size(), 2u);
    for (std::size_t i = 1; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].arg, 0u) << "after the first tone only silence; the second never starts";
    }
  }
}

TEST(ConsoleTone, FailsWhereTheGeneratorCannotBeUsed) {
  struct Case {
    const char* name;
    bool isConsole;
    int toneErrno;
  };
  for (const Case& c : {Case{"not a console", false, 0}, Case{"not permitted", true, EPERM}}) {
    SCOPED_TRACE(c.name);
    FakeConsole fake;
    fake.isConsole = c.isConsole;
    fake.toneErrno = c.toneErrno;
    ConsoleTone tones(99, WithIoctl(fake));
    for (const Tone& t : kDone) tones.Play(t.hz, t.ticks);
    ASSERT_TRUE(tones.WaitIdle(1s)) << "the queue was not dropped";
    EXPECT_EQ(tones.State(), ToneState::Failed);
    EXPECT_NE(tones.Error(), "");
  }
}

TEST(ConsoleTone, OnlyAVirtualConsoleIsAConsole) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const int null = open("/dev/null", O_RDWR);
  const int pty = posix_openpt(O_RDWR | O_NOCTTY);
  for (const int fd : {p[0], null, pty}) {
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(ConsoleTone::IsConsole(fd)) << "fd " << fd;
  }
  for (const int fd : {p[0], p[1], null, pty}) close(fd);
  // Asking a virtual console its keyboard type makes no sound.
  const int vt = open("/dev/tty0", O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (vt < 0) GTEST_SKIP() << "no virtual console here";
  EXPECT_TRUE(ConsoleTone::IsConsole(vt));
  close(vt);
}

}  // namespace
}  // namespace tellara::platform
