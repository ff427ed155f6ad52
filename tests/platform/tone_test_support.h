// What the tone player tests share: the program's sounds as tones, a private
// ALSA configuration whose default device records into a file, the check of
// such a recording against the tones played, and a fake Linux console.
#pragma once

#include <linux/kd.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tone_player.h"

namespace tellara::testing {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Tone {
  int hz;
  int ticks;
};
using Sequence = std::vector<Tone>;

inline const Sequence kUndo = {{2000, 1}, {1750, 1}, {1500, 1}, {1250, 1}, {1000, 1}};
inline const Sequence kDone = {{1000, 1}, {1250, 1}, {1500, 1}, {1750, 1}, {2000, 1}};
inline const Sequence kNothing = {{300, 3}, {150, 3}};
inline const Sequence kPause = {{500, 2}, {0, 2}, {500, 2}};
inline Sequence ProblemSound() {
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

inline std::vector<std::int16_t> ReadSamples(const fs::path& path) {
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
inline std::vector<Segment> Analyse(const std::vector<std::int16_t>& s, unsigned rate) {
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

inline std::string Describe(const std::vector<Segment>& segs, unsigned rate) {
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
inline void ExpectRecorded(const std::vector<std::int16_t>& samples, unsigned rate,
                           const Sequence& played) {
  const std::vector<Segment> segs = Analyse(samples, rate);
  const std::string got = Describe(segs, rate);
  double ideal = 0;
  for (const Tone& t : played) ideal += t.ticks * rate / platform::kTicksPerSecond;
  EXPECT_NEAR(static_cast<double>(samples.size()), ideal, static_cast<double>(played.size()))
      << got;
  ASSERT_EQ(segs.size(), played.size()) << got;
  for (std::size_t i = 0; i < played.size(); ++i) {
    const Tone& t = played[i];
    const Segment& g = segs[i];
    const double frames = t.ticks * rate / platform::kTicksPerSecond;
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

  platform::ConsoleTone::Ioctl Ioctl() {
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

}  // namespace tellara::testing
