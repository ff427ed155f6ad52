// The tone players against a real ALSA file device (a private configuration
// given through ALSA_CONFIG_PATH, so that no sound card is needed), a device
// that stalls (a FIFO nobody reads) and a fake console. Nothing here holds
// the code to a speed: a call that must not wait on the device is shown to
// return while the device is stuck (within a deadline of seconds), and a tone
// to last no less than its length.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/real_tones.h"
#include "platform/tone_player.h"

namespace tellara::platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Tone {
  int hz;
  int ticks;
};
using Sequence = std::vector<Tone>;

const Sequence kUndo = {{2000, 1}, {1750, 1}, {1500, 1}, {1250, 1}, {1000, 1}};
const Sequence kDone = {{1000, 1}, {1250, 1}, {1500, 1}, {1750, 1}, {2000, 1}};
const Sequence kNothing = {{300, 3}, {150, 3}};
const Sequence kPause = {{500, 2}, {0, 2}, {500, 2}};
Sequence ProblemSound() {
  Sequence s;
  for (int hz = 200; hz >= 100; hz -= 10) s.push_back({hz, 1});
  return s;
}

// A private folder, with ALSA_CONFIG_PATH pointing at a configuration in it
// while it lives.
class AlsaSandbox {
 public:
  AlsaSandbox() {
    char name[] = "/tmp/tone_test.XXXXXX";
    dir_ = mkdtemp(name);
  }
  ~AlsaSandbox() {
    unsetenv("ALSA_CONFIG_PATH");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Makes `text` the whole ALSA configuration.
  void Configure(const std::string& text) {
    const fs::path conf = Path("asoundrc");
    std::ofstream(conf) << text;
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  }
  // The default PCM records raw samples into `out`; the null slave takes
  // them as fast as they come.
  void ConfigureFileDevice(const fs::path& out) {
    Configure("pcm.!default {\n  type file\n  slave { pcm { type null } }\n  file \"" +
              out.string() + "\"\n  format \"raw\"\n}\n");
  }

 private:
  fs::path dir_;
};

std::vector<std::int16_t> ReadSamples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// A stretch of the recording of one frequency, or of silence (hz 0).
struct Segment {
  long start = 0;
  long frames = 0;
  double hz = 0;
};

// Cuts the recording where its frequency changes, telling frequencies apart
// by their period (two runs of one sign): the runs of one tone differ by a
// sample of rounding, neighbouring tones by more. A run that straddles two
// tones goes with the earlier one, so a boundary is found to within one run.
// Frequencies are counted over the runs inside a segment, its first and last
// run left out.
std::vector<Segment> Analyse(const std::vector<std::int16_t>& s, unsigned rate) {
  struct Run {
    int sign;
    long start, len;
  };
  std::vector<Run> runs;
  for (long i = 0; i < static_cast<long>(s.size()); ++i) {
    const int sign = (s[i] > 0) - (s[i] < 0);
    if (runs.empty() || runs.back().sign != sign) {
      runs.push_back({sign, i, 1});
    } else {
      ++runs.back().len;
    }
  }
  std::vector<Segment> out;
  std::vector<long> lens;  // the runs of the current tone segment
  auto finishTone = [&] {
    if (lens.empty()) return;
    long inner = 0;
    for (std::size_t k = 1; k + 1 < lens.size(); ++k) inner += lens[k];
    const double count = static_cast<double>(lens.size()) - 2;
    out.back().hz = count > 0 ? count * rate / (2.0 * inner) : -1;
    lens.clear();
  };
  auto period = [&](std::size_t i) {
    const bool paired = i + 1 < runs.size() && runs[i + 1].sign != 0;
    return static_cast<double>(runs[i].len + (paired ? runs[i + 1].len : runs[i].len));
  };
  double sum = 0, count = 0;  // the periods of the current tone segment
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    if (r.sign == 0) {
      if (r.len >= rate / 1000) {  // a pause; a shorter zero run is part of a tone
        finishTone();
        out.push_back({r.start, r.len, 0});
        continue;
      }
      if (!out.empty()) out.back().frames += r.len;
      continue;
    }
    const double p = period(i);
    const bool paired = i + 1 < runs.size() && runs[i + 1].sign != 0;
    // Three periods in a row that agree, the first and the last sharing no run,
    // so that one run straddling a boundary cannot make them agree.
    auto settled = [&] {
      if (!paired || std::abs(period(i + 1) - p) > 1.5) return false;
      const bool more = i + 2 < runs.size() && runs[i + 2].sign != 0;
      return !more || std::abs(period(i + 2) - period(i + 1)) <= 1.5;
    };
    if (lens.empty()) {
      out.push_back({r.start, 0, 0});
      sum = paired ? period(i + 1) : p;
      count = 1;
    } else if (std::abs(p - sum / count) > 1.5 && settled()) {
      // A new tone where the period changes and stays; this run may still
      // straddle the boundary, so the next period is the new reference.
      finishTone();
      out.push_back({r.start, 0, 0});
      sum = period(i + 1);
      count = 1;
    } else {
      sum += p;
      count += 1;
    }
    out.back().frames += r.len;
    lens.push_back(r.len);
  }
  finishTone();
  return out;
}

std::string Describe(const std::vector<Segment>& segs, unsigned rate) {
  std::ostringstream o;
  for (const Segment& g : segs) {
    o << "  " << g.hz << " Hz, " << g.frames << " frames (" << 1000.0 * g.frames / rate << " ms)\n";
  }
  return o.str();
}

// Checks a recording against the tones played: the same tones in the same
// order, each at its frequency to 2 % and of its length to 3 ms, or to the
// half periods of the tones at its two ends where those are longer (a boundary
// is seen only where the wave changes sign). The whole recording is as long
// as the tones to a frame each.
void ExpectRecorded(const std::vector<std::int16_t>& samples, unsigned rate,
                    const Sequence& played) {
  const std::vector<Segment> segs = Analyse(samples, rate);
  const std::string got = Describe(segs, rate);
  double ideal = 0;
  for (const Tone& t : played) ideal += t.ticks * rate / kTicksPerSecond;
  EXPECT_NEAR(static_cast<double>(samples.size()), ideal, static_cast<double>(played.size()))
      << got;
  ASSERT_EQ(segs.size(), played.size()) << got;
  for (std::size_t i = 0; i < played.size(); ++i) {
    const Tone& t = played[i];
    const Segment& g = segs[i];
    const double frames = t.ticks * rate / kTicksPerSecond;
    if (t.hz == 0) {
      EXPECT_EQ(g.hz, 0) << "tone " << i << " should be a pause\n" << got;
      EXPECT_NEAR(g.frames, frames, 1.0) << "tone " << i << "\n" << got;
      continue;
    }
    EXPECT_NEAR(g.hz, t.hz, 0.02 * t.hz) << "tone " << i << "\n" << got;
    auto halfPeriod = [&](std::size_t k) {
      return k < played.size() && played[k].hz > 0 ? rate / (2.0 * played[k].hz) : 0.0;
    };
    const double self = halfPeriod(i);
    const double slack = std::max(
        0.003 * rate, std::max(self, halfPeriod(i - 1)) + std::max(self, halfPeriod(i + 1)) + 2);
    EXPECT_NEAR(g.frames, frames, slack) << "tone " << i << "\n" << got;
  }
}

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

// ------------------------------------------------------------ console

// A console that records each KDMKTONE with the time it came. Its record
// outlives it, for a worker that a failing test leaves behind.
class FakeConsole {
 public:
  struct Call {
    Clock::time_point at;
    unsigned long arg;
  };
  bool isConsole = true;
  int toneErrno = 0;  // KDMKTONE fails with this when not 0

  ConsoleTone::Ioctl Ioctl() {
    auto record = record_;
    const bool console = isConsole;
    const int failWith = toneErrno;
    return [record, console, failWith](int, unsigned long request, unsigned long arg) {
      if (request == KDGKBTYPE) {
        if (!console) {
          errno = ENOTTY;
          return -1;
        }
        *reinterpret_cast<char*>(arg) = KB_101;
        return 0;
      }
      if (request != KDMKTONE) {
        errno = EINVAL;
        return -1;
      }
      if (failWith != 0) {
        errno = failWith;
        return -1;
      }
      std::lock_guard l(record->m);
      record->calls.push_back({Clock::now(), arg});
      return 0;
    };
  }
  std::vector<Call> Calls() {
    std::lock_guard l(record_->m);
    return record_->calls;
  }
  // Waits for a call with `arg`, for at most `limit`.
  bool WaitForCall(unsigned long arg, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      for (const Call& c : Calls()) {
        if (c.arg == arg) return true;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

 private:
  struct Record {
    std::mutex m;
    std::vector<Call> calls;
  };
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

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

// ------------------------------------------------------------ the program's tones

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
