// Headless backends for tests: keys come from a script, tones and printed
// bytes are recorded, the clock is set by the test.
#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tellara::platform {

// Thrown when a screen waits for a key and the test's script has none left,
// so that a test ends with a clear failure instead of hanging.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("the key script ran out while a key was awaited") {}
};

class HeadlessClock : public Clock {
 public:
  std::string Today() override { return today; }
  int SecondsOfDay() override { return static_cast<int>((millis / 1000) % 86400); }
  void SetTime(int h, int m, int s) { millis = (h * 3600L + m * 60L + s) * 1000L; }
  void Advance(long ms) { millis += ms; }

  std::string today = "12-21-2026";
  long millis = 12L * 3600 * 1000;
};

class HeadlessKeyboard : public Keyboard {
 public:
  explicit HeadlessKeyboard(HeadlessClock* clock = nullptr) : clock_(clock) {}
  std::optional<std::string> Read(int timeoutMs) override;

  void Push(const std::string& key) { keys_.push_back(key); }
  // Queues ordinary keys, one per byte of `text`.
  void Type(const std::string& text);
  // Queues an extended key: a zero byte and the scan code.
  void PushExtended(int scanCode);
  size_t Pending() const { return keys_.size(); }
  // Drops the queued keys and the counts of reads and looks.
  void Clear() {
    keys_.clear();
    lookKeys_.clear();
    reads = 0;
    looks = 0;
  }
  // A key the `look`th look without waiting (counted from 1, as `looks`
  // counts them) finds, the way a key typed during a long pass is found by
  // the pass's look before the next record.
  void PressAtLook(int look, const std::string& key) { lookKeys_[look] = key; }
  // Whether looks without waiting take queued keys (type-ahead, as the
  // keyboard buffer of a PC does). False: they find only the keys given by
  // PressAtLook and leave the queue to the reads that wait.
  bool typeAhead = true;
  // Each Read that finds no key lets this many ms pass on the clock (only
  // timed reads; a read without limit on an empty script throws).
  long idleStepMs = 1000;
  int reads = 0;
  int looks = 0;  // reads that did not wait

 private:
  HeadlessClock* clock_;
  std::deque<std::string> keys_;
  std::map<int, std::string> lookKeys_;
};

class HeadlessTones : public Tones {
 public:
  void PlayTone(int hz, int ticks) override { played.emplace_back(hz, ticks); }
  void Alert() override { ++alerts; }
  void Silence() override { ++silences; }
  std::vector<std::pair<int, int>> played;
  int alerts = 0;    // sounds that ring the bell where no tone is heard
  int silences = 0;  // times the queued tones were dropped
};

// Keeps what was printed: all bytes, and each job with its page format.
class HeadlessPrinter : public Printer {
 public:
  struct Job {
    PageFormat format;
    std::string bytes;
    bool ended = false;
  };
  void BeginJob(const PageFormat& format) override;
  void Write(const std::string& bytes) override;
  void EndJob() override;

  std::string output;     // every byte written, jobs one after the other
  std::vector<Job> jobs;  // the jobs begun by a byte, in order
  int jobsEnded = 0;      // calls of EndJob, with a job open or not

 private:
  void CloseJob();
  bool open_ = false;
  PageFormat format_;
};

class HeadlessConsole : public Console {
 public:
  void Flush() override { ++flushes; }
  int flushes = 0;
};

// Random bytes that are the same in every run (a counter through a mixing
// function) and the UTC time of the headless clock's day and time.
class HeadlessIds : public IdSource {
 public:
  explicit HeadlessIds(HeadlessClock* clock = nullptr) : clock_(clock) {}
  void RandomBytes(unsigned char* out, std::size_t size) override;
  std::int64_t UtcSeconds() override;
  std::uint64_t drawn = 0;  // how many random bytes were given

 private:
  HeadlessClock* clock_;
};

// All headless pieces together, installed as the current platform.
struct HeadlessPlatform {
  HeadlessConsole console;
  HeadlessClock clock;
  HeadlessKeyboard keyboard{&clock};
  HeadlessTones tones;
  HeadlessPrinter printer;
  // Its random bytes go on from run to run of a test (set `ids.drawn` to 0
  // to have the same ones again).
  HeadlessIds ids{&clock};
  void Install(const std::string& directory);
};

}  // namespace tellara::platform
