// The ALSA tone player against a real ALSA file device (a private
// configuration given through ALSA_CONFIG_PATH, so that no sound card is
// needed), against no device at all, and against a device that stalls (a
// FIFO nobody reads). Nothing here holds the code to a speed: a call that
// must not wait on the device is shown to return while the device is stuck
// (within a deadline of seconds), and a tone to last no less than its length.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/tone_player.h"
#include "platform/tone_test_support.h"

namespace tellara::platform {
namespace {

using namespace ::tellara::testing;

AlsaTonePlayer::Options AtRate(unsigned rate) {
  AlsaTonePlayer::Options o;
  o.rate = rate;
  return o;
}

// ------------------------------------------------------------ recorded tones

struct RecordCase {
  const char* name;
  unsigned rate;
  std::vector<Sequence> sequences;  // each played to its end before the next
};
void PrintTo(const RecordCase& c, std::ostream* os) {
  *os << c.name;
}

class RecordedTones : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordedTones, EachToneHasItsFrequencyAndLength) {
  const RecordCase& c = GetParam();
  AlsaSandbox box;
  const fs::path out = box.Path("out.raw");
  box.ConfigureFileDevice(out);
  Sequence all;
  {
    AlsaTonePlayer player(AtRate(c.rate));
    for (const Sequence& seq : c.sequences) {
      for (const Tone& t : seq) player.Play(t.hz, t.ticks);
      ASSERT_TRUE(player.WaitIdle(5s)) << player.Error();
      EXPECT_EQ(player.State(), ToneState::Ready) << player.Error();
      all.insert(all.end(), seq.begin(), seq.end());
    }
  }
  ExpectRecorded(ReadSamples(out), c.rate, all);
}

INSTANTIATE_TEST_SUITE_P(Sounds, RecordedTones,
                         ::testing::Values(RecordCase{"Undo", 48000, {kUndo}},
                                           RecordCase{"Done", 48000, {kDone}},
                                           RecordCase{"DoneAt44100", 44100, {kDone}},
                                           RecordCase{"Nothing", 48000, {kNothing}},
                                           RecordCase{"ZeroHertzIsAPause", 48000, {kPause}},
                                           RecordCase{"Problem", 48000, {ProblemSound()}},
                                           // the device drains after the first and starts again
                                           RecordCase{"TwoSequences", 48000, {kUndo, kNothing}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AlsaTonePlayer, ReopensAfterClosingWhenIdle) {
  AlsaSandbox box;
  const fs::path out = box.Path("out.raw");
  box.ConfigureFileDevice(out);
  AlsaTonePlayer::Options o;
  o.idleClose = 30ms;
  AlsaTonePlayer player(o);
  player.Play(700, 2);
  ASSERT_TRUE(player.WaitIdle(2s));
  const auto until = Clock::now() + 2s;
  while (player.State() != ToneState::Idle && Clock::now() < until)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(player.State(), ToneState::Idle) << "the device was not closed";
  // Opening the file device again starts a new recording.
  player.Play(1500, 3);
  ASSERT_TRUE(player.WaitIdle(2s));
  EXPECT_EQ(player.State(), ToneState::Ready) << player.Error();
  ExpectRecorded(ReadSamples(out), o.rate, {{1500, 3}});
}

// ------------------------------------------------------------ no device

// Runs `f` with standard error going to a file and returns what was written.
template <typename F>
std::string StandardErrorOf(F f) {
  char name[] = "/tmp/tone_test_err.XXXXXX";
  const int fd = mkstemp(name);
  const int saved = dup(2);
  dup2(fd, 2);
  f();
  dup2(saved, 2);
  close(saved);
  std::ifstream in(name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  close(fd);
  unlink(name);
  return text;
}

struct NoDeviceCase {
  const char* name;
  const char* config;   // the whole ALSA configuration; null: the file is missing
  const char* library;  // null: the usual libasound
};
void PrintTo(const NoDeviceCase& c, std::ostream* os) {
  *os << c.name;
}

class NoDevice : public ::testing::TestWithParam<NoDeviceCase> {};

TEST_P(NoDevice, FailsAtOnceSilentlyAndDropsTones) {
  const NoDeviceCase& c = GetParam();
  AlsaSandbox box;
  if (c.config) {
    box.Configure(c.config);
  } else {
    setenv("ALSA_CONFIG_PATH", box.Path("missing.conf").c_str(), 1);
  }
  AlsaTonePlayer::Options o;
  if (c.library) o.library = c.library;
  const std::string said = StandardErrorOf([&] {
    AlsaTonePlayer player(o);
    EXPECT_FALSE(player.Open(10s));
    EXPECT_EQ(player.State(), ToneState::Failed);
    EXPECT_NE(player.Error(), "");
    EXPECT_FALSE(player.HasOpened());
    // Tones while the device is out are dropped: nothing is left to wait for.
    for (const Tone& t : kDone) player.Play(t.hz, t.ticks);
    EXPECT_TRUE(player.WaitIdle(0ms));
  });
  EXPECT_EQ(said, "") << "ALSA wrote over the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, NoDevice,
    ::testing::Values(NoDeviceCase{"NoSuchCard", "pcm.!default { type hw card 7 }\n", nullptr},
                      NoDeviceCase{"NoSuchPlugin", "pcm.!default { type nonesuch }\n", nullptr},
                      NoDeviceCase{"NoConfiguration", nullptr, nullptr},
                      NoDeviceCase{"NoLibrary", "", "libasound-absent.so.9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where no output could be reached, libasound is not even loaded: the
// device fails to open at once with its own reason, though the file device
// would have played. An output that appears later (a headset plugged in)
// is found at the next retry.
TEST(AlsaTonePlayer, WithNoOutputAnywhereTheLibraryIsNotLoaded) {
  AlsaSandbox box;
  const fs::path out = box.Path("out.raw");
  box.ConfigureFileDevice(out);
  auto present = std::make_shared<std::atomic<bool>>(false);
  AlsaTonePlayer::Options o;
  o.outputMayExist = [present] { return present->load(); };
  o.retryAfter = 20ms;
  AlsaTonePlayer player(o);
  EXPECT_FALSE(player.Open(10s));
  EXPECT_EQ(player.State(), ToneState::Failed);
  EXPECT_EQ(player.Error(), "no sound card and no sound server");
  EXPECT_FALSE(fs::exists(out));

  *present = true;
  std::this_thread::sleep_for(40ms);
  player.Play(700, 2);
  ASSERT_TRUE(player.WaitIdle(5s));
  EXPECT_EQ(player.State(), ToneState::Ready) << player.Error();
  ExpectRecorded(ReadSamples(out), o.rate, {{700, 2}});
}

// What the environment shows of a sound output: nothing at all on a server
// without sound, and each of the places one may be.
TEST(SoundOutputMayExist, EachPlaceOfAnOutputCounts) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> paths;
    bool expected;
  };
  const std::vector<std::pair<std::string, std::string>> user = {{"HOME", "/home/ann"}};
  const std::vector<Case> cases = {
      {"nothing", user, {}, false},
      {"a sound card", user, {"/dev/snd"}, true},
      {"the system's configuration", user, {"/etc/asound.conf"}, true},
      {"the user's configuration", user, {"/home/ann/.asoundrc"}, true},
      {"the user's configuration folder", user, {"/home/ann/.config/alsa/asoundrc"}, true},
      {"a configuration folder elsewhere",
       {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}},
       {"/cfg/alsa/asoundrc"},
       true},
      {"a PulseAudio client configuration", user, {"/home/ann/.config/pulse/client.conf"}, true},
      {"PulseAudio's socket",
       {{"HOME", "/home/ann"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       {"/run/user/1000/pulse/native"},
       true},
      {"PipeWire's socket without XDG_RUNTIME_DIR", user, {"/run/user/1000/pipewire-0"}, true},
      {"the system-wide PulseAudio", user, {"/run/pulse/native"}, true},
      {"a server named", {{"PULSE_SERVER", "tcp:desk"}}, {}, true},
      {"PipeWire named", {{"PIPEWIRE_REMOTE", "pipewire-1"}}, {}, true},
      {"ALSA's configuration named", {{"ALSA_CONFIG_PATH", "/opt/alsa.conf"}}, {}, true},
      {"an empty value names nothing", {{"PULSE_SERVER", ""}}, {}, false},
      {"another user's socket", user, {"/run/user/1001/pulse/native"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundOutputLookup lookup;
    lookup.env = [&](const char* name) -> const char* {
      for (const auto& [key, value] : c.env) {
        if (key == name) return value.c_str();
      }
      return nullptr;
    };
    lookup.exists = [&](const std::string& path) {
      return std::find(c.paths.begin(), c.paths.end(), path) != c.paths.end();
    };
    lookup.uid = [] { return 1000u; };
    EXPECT_EQ(SoundOutputMayExist(lookup), c.expected);
  }
}

// ------------------------------------------------------------ stalled device

// Runs `f` on a thread of its own and tells whether it returned within
// `limit`. A call that has not is left running (detached): the test fails
// instead of hanging, and the process ends it.
template <typename F>
bool ReturnsWithin(std::chrono::milliseconds limit, F f) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread runner([f, done]() mutable {
    f();
    *done = true;
  });
  const auto until = Clock::now() + limit;
  while (!*done && Clock::now() < until) std::this_thread::sleep_for(5ms);
  if (!*done) {
    runner.detach();
    return false;
  }
  runner.join();
  return true;
}

// Reads `fd` to its end (the writer closing), for at most `limit`.
bool ReadToEnd(int fd, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  char buf[65536];
  while (Clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
  }
  return false;
}

struct StallCase {
  const char* name;
  bool readerOpen;  // false: the device hangs while it is set up; true: on a write
};
void PrintTo(const StallCase& c, std::ostream* os) {
  *os << c.name;
}

class StalledDevice : public ::testing::TestWithParam<StallCase> {};

// The file device writes to a FIFO that nobody reads: the worker blocks in the
// device as it would on a hung sound server. The caller is never held.
TEST_P(StalledDevice, NeverHoldsTheCaller) {
  AlsaSandbox box;
  const fs::path fifo = box.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  box.ConfigureFileDevice(fifo);
  int reader = -1;
  if (GetParam().readerOpen) reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);

  AlsaTonePlayer::Options o;
  o.stopWait = 100ms;
  auto player = std::make_unique<AlsaTonePlayer>(o);
  // The calls run on a thread of their own, so that one that waits on the
  // stuck device fails the test (they must all return while it is stuck)
  // instead of hanging it.
  EXPECT_TRUE(ReturnsWithin(5s, [&] {
    for (int i = 0; i < 5; ++i) player->Play(2000, 20);  // far more than the FIFO holds
  })) << "Play waited on the device";
  EXPECT_FALSE(player->WaitIdle(200ms)) << "the device should be stuck";
  EXPECT_TRUE(ReturnsWithin(5s, [&] {
    player->Clear();
    player->Play(1000, 1);
  })) << "Clear or Play waited on the device";
  EXPECT_GE(ToneQueue::LiveWorkers(), 1);
  EXPECT_TRUE(ReturnsWithin(5s, [&] { player.reset(); }))
      << "the destructor waits on the stuck device";

  // Unblocks the worker that the destructor left behind; it must then end.
  if (reader < 0) reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(ReadToEnd(reader, 5s));
  close(reader);
  const auto until = Clock::now() + 5s;
  while (ToneQueue::LiveWorkers() > 0 && Clock::now() < until) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(ToneQueue::LiveWorkers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledDevice,
                         ::testing::Values(StallCase{"WhileOpening", false},
                                           StallCase{"WhileWriting", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tellara::platform
