// The device side of a tone player and what its worker offers it while a
// sequence plays: the queue (tone_queue.cpp) drives a Sink, and each backend
// (alsa_tones.cpp, console_tones.cpp) is one.
#pragma once

#include <chrono>
#include <string>

#include "platform/tone_player.h"

namespace tellara::platform::detail {

using Clock = std::chrono::steady_clock;

struct Tone {
  int hz;
  int ticks;
};

// What the worker offers the device side while a sequence plays.
class Worker {
 public:
  // The queue was cleared or the player is being destroyed: cut short.
  virtual bool Interrupted() const = 0;
  // Sleeps until `t`; false when interrupted first.
  virtual bool SleepUntil(Clock::time_point t) = 0;

 protected:
  ~Worker() = default;
};

// The device side. All calls come from the worker thread, in the order Open,
// then for each sequence BeginSequence, Play..., EndSequence or Cut, and
// finally Close.
class Sink {
 public:
  virtual ~Sink() = default;
  // May take long or block: it runs on the worker thread only.
  virtual bool Open(std::string* error) = 0;
  // A sequence is a run of tones that follow each other without a gap.
  virtual void BeginSequence() {}
  // Plays one tone to its end or until interrupted; false when the device
  // failed, with what went wrong in `error`.
  virtual bool Play(const Tone& tone, Worker& worker, std::string* error) = 0;
  // After the last tone of a sequence: lets what is buffered play out.
  virtual void EndSequence(Worker& worker) = 0;
  // Silences at once what is sounding.
  virtual void Cut() = 0;
  virtual void Close() = 0;
};

}  // namespace tellara::platform::detail
