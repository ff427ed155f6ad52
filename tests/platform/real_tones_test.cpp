// The program's tones (RealTones): through ALSA where it plays, through the
// Linux console's generator where that is the terminal, and as the terminal's
// bell for the sounds that warn where no tone can be played.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/real_tones.h"
#include "platform/tone_player.h"
#include "platform/tone_test_support.h"

namespace tellara::platform {
namespace {

using namespace ::tellara::testing;

// The bell the terminal would ring, counted.
struct Bell {
  int rung = 0;
};

RealTones::Options Through(Bell& bell, int terminalFd = -1, ConsoleTone::Ioctl ioctl = {}) {
  RealTones::Options o;
  o.terminalFd = [terminalFd] { return terminalFd; };
  o.ringBell = [&bell] { ++bell.rung; };
  o.ioctl = std::move(ioctl);
  // The outcome of opening is waited for as long as it takes here, so that
  // what the bell does never depends on how fast the machine is.
  o.firstOpenWait = 10s;
  return o;
}

// Where ALSA plays, the program's sounds are heard as they are queued (the
// done sound, then a beep) and the sounds that warn ring no bell.
TEST(RealTones, PlayThroughAlsaWithoutTheBell) {
  AlsaSandbox box;
  const fs::path out = box.Path("out.raw");
  box.ConfigureFileDevice(out);
  Bell bell;
  {
    RealTones tones(Through(bell));
    for (const Tone& t : kDone) tones.PlayTone(t.hz, t.ticks);
    tones.PlayTone(100, 4);
    tones.Alert();
    tones.Finish(5s);
  }
  Sequence played = kDone;
  played.push_back({100, 4});
  ExpectRecorded(ReadSamples(out), 48000, played);
  EXPECT_EQ(bell.rung, 0);
}

// Where no tone can be played, each sound that warns rings the bell once.
TEST(RealTones, WithoutADeviceTheSoundsThatWarnRingTheBell) {
  AlsaSandbox box;
  setenv("ALSA_CONFIG_PATH", box.Path("missing.conf").c_str(), 1);
  Bell bell;
  RealTones tones(Through(bell));
  for (const Tone& t : kDone) tones.PlayTone(t.hz, t.ticks);
  EXPECT_EQ(bell.rung, 0);
  for (const Tone& t : ProblemSound()) tones.PlayTone(t.hz, t.ticks);
  tones.Alert();
  EXPECT_EQ(bell.rung, 1) << "the problem sound rings it once, not for each tone";
  tones.PlayTone(100, 4);
  tones.Alert();
  EXPECT_EQ(bell.rung, 2);
}

// On the Linux console its own generator plays; where the console refuses it
// (no permission), the tones after that go to ALSA.
TEST(RealTones, OnTheConsoleItsGeneratorPlaysElseAlsa) {
  AlsaSandbox box;
  const fs::path out = box.Path("out.raw");
  box.ConfigureFileDevice(out);
  for (const int refusal : {0, EPERM}) {
    SCOPED_TRACE(refusal == 0 ? "console" : "console refused");
    FakeConsole fake;
    fake.toneErrno = refusal;
    Bell bell;
    {
      RealTones tones(Through(bell, 99, fake.Ioctl()));
      tones.PlayTone(100, 4);
      tones.Finish(5s);
      tones.PlayTone(200, 4);
      tones.Alert();
      tones.Finish(5s);
    }
    EXPECT_EQ(bell.rung, 0);
    if (refusal == 0) {
      std::vector<unsigned long> tonesSent;  // the silences between them left out
      for (const FakeConsole::Call& c : fake.Calls()) {
        if (c.arg != 0) tonesSent.push_back(c.arg);
      }
      EXPECT_EQ(tonesSent, (std::vector<unsigned long>{ConsoleTone::ToneArg(100, 220),
                                                       ConsoleTone::ToneArg(200, 220)}));
      EXPECT_FALSE(fs::exists(out)) << "ALSA is not touched";
    } else {
      ExpectRecorded(ReadSamples(out), 48000, {{200, 4}});
    }
  }
}

// Sound switched off: the tone sounding stops at once.
TEST(RealTones, SilenceCutsTheToneShort) {
  FakeConsole fake;
  Bell bell;
  RealTones tones(Through(bell, 99, fake.Ioctl()));
  tones.PlayTone(1000, 1000);
  ASSERT_TRUE(fake.WaitForCall(ConsoleTone::ToneArg(1000, 54945), 5s));
  tones.Silence();
  EXPECT_TRUE(fake.WaitForCall(0, 10s)) << "the generator was not silenced";
}

}  // namespace
}  // namespace tellara::platform
