// Tone players that never hold the caller: tones are queued and played in
// order by a worker thread, either through ALSA's PCM interface or through the
// Linux console's own tone generator. One tick is 1/18.2 s; a tone of 0 Hz is
// a pause of its length. The real Tones backend (real_tones.h) uses them.
//
// Neither class writes to the terminal: ALSA's own error messages are
// silenced, and what went wrong is kept for Error().
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tellara::platform {

inline constexpr double kTicksPerSecond = 18.2;

// The frames that `ticks` ticks last at `rate` frames a second, rounded.
long TicksToFrames(int ticks, unsigned rate);
// The time that `ticks` ticks last, in microseconds, rounded.
std::chrono::microseconds TicksToDuration(int ticks);

enum class ToneState {
  Idle,     // no device is open: not yet, or closed after a while without tones
  Opening,  // the worker is opening the device
  Ready,    // the device is open
  Failed,   // the device could not be opened or stopped working; see Error()
};

namespace detail {
struct Shared;
class Sink;  // the device side, used only on the worker thread (tone_sink.h)
struct QueueSettings {
  std::chrono::milliseconds sequenceGap;  // the queue empty this long ends a sequence
  std::chrono::milliseconds idleClose;    // the device is closed after this long unused
  std::chrono::milliseconds retryAfter;   // a failed device is tried again no sooner
  std::chrono::milliseconds stopWait;     // the destructor waits this long for the worker
  std::size_t maxQueued;
};
}  // namespace detail

// The queue and the worker thread shared by both backends.
class ToneQueue {
 public:
  ToneQueue(const ToneQueue&) = delete;
  ToneQueue& operator=(const ToneQueue&) = delete;

  // Queues a tone and returns at once; starts the worker (and so the opening
  // of the device) on first use. A tone is dropped when the queue is full or
  // the device has failed and may not be tried again yet.
  void Play(int hz, int ticks);
  // Drops the queued tones and cuts short the one that is sounding.
  void Clear();
  // Waits until every queued tone has been played to its end (or dropped) and
  // the device has drained. False when `timeout` ran out first.
  bool WaitIdle(std::chrono::milliseconds timeout) const;
  ToneState State() const;
  // True once the device has been open: it can play, even while it is
  // closed for being unused or opened again.
  bool HasOpened() const;
  std::string Error() const;

  // Worker threads still running in this process, including those that a
  // destructor left behind because they were stuck in the device.
  static int LiveWorkers();

 protected:
  ToneQueue(std::unique_ptr<detail::Sink> sink, const detail::QueueSettings& settings);
  // Stops the worker: it cuts the sound short and closes the device. Waits at
  // most `stopWait`; a worker stuck in the device is left to end by itself.
  ~ToneQueue();
  // Starts the worker and has it open the device without waiting for a tone;
  // waits at most `wait` for the outcome. True once the device is open.
  bool OpenDevice(std::chrono::milliseconds wait);

 private:
  std::shared_ptr<detail::Shared> shared_;
  std::thread worker_;
};

// Tones through ALSA, by default on the "default" PCM, which on a desktop
// reaches PulseAudio or PipeWire. libasound is loaded with dlopen on the
// worker thread when the device is first needed, so a program that never
// sounds a tone never loads it, and one on a system without it still runs.
class AlsaTonePlayer : public ToneQueue {
 public:
  struct Options {
    std::string device = "default";
    unsigned rate = 48000;         // frames a second, mono S16
    unsigned latencyUs = 100'000;  // the device buffer
    double amplitude = 0.3;        // of full scale
    std::chrono::milliseconds sequenceGap{20};
    std::chrono::milliseconds idleClose{5000};
    std::chrono::milliseconds retryAfter{3000};
    std::chrono::milliseconds stopWait{200};
    std::size_t maxQueued = 256;
    std::string library = "libasound.so.2";
    // Asked before libasound is loaded: false when no output could be
    // reached, and the device then fails to open without it (asked again
    // at each retry). Empty: always tried.
    std::function<bool()> outputMayExist;
  };

  AlsaTonePlayer() : AlsaTonePlayer(Options{}) {}
  explicit AlsaTonePlayer(const Options& options);

  // Has the worker load libasound and open the device (snd_pcm_open with
  // SND_PCM_NONBLOCK, then the format); returns once the device is ready, it
  // failed, or `wait` ran out, whichever comes first. True only when ready.
  // Play opens the device by itself: calling Open is never needed.
  bool Open(std::chrono::milliseconds wait = std::chrono::milliseconds{0}) {
    return OpenDevice(wait);
  }
};

// Where ALSA's default device could lead: a sound card (/dev/snd), a sound
// server (PulseAudio's or PipeWire's socket, or a server the environment
// names), or an ALSA configuration of the user's or the system's that may
// name another output. Where there is none, nothing could be heard, and
// libasound (which with the libm it brings is about 800 kB of the program's
// memory) is better not loaded. `env` and `exists` stand for getenv and a
// path's existence (lstat); empty, the real ones.
struct SoundOutputLookup {
  std::function<const char*(const char*)> env;
  std::function<bool(const std::string&)> exists;
  std::function<unsigned()> uid;  // the real user's id
};
bool SoundOutputMayExist(const SoundOutputLookup& lookup = {});

// Tones through the Linux console's tone generator (the KDMKTONE ioctl). The
// ioctl returns at once; the worker sleeps for each tone's length before the
// next. Needs a descriptor of a virtual console that is the process's
// controlling terminal, or the CAP_SYS_TTY_CONFIG capability.
class ConsoleTone : public ToneQueue {
 public:
  // The system call, replaceable so that the timing can be tested anywhere.
  using Ioctl = std::function<int(int fd, unsigned long request, unsigned long arg)>;

  struct Options {
    std::chrono::milliseconds sequenceGap{20};
    std::chrono::milliseconds stopWait{200};
    std::size_t maxQueued = 256;
    Ioctl ioctl;  // empty: the real ::ioctl
  };

  // Whether `fd` is a Linux virtual console (KDGKBTYPE answers on it).
  static bool IsConsole(int fd, const Ioctl& ioctl = {});
  // The KDMKTONE argument: the length in ms in the high 16 bits, the timer
  // count 1193182 / hz in the low ones; 0 (silence) for 0 Hz or a frequency the
  // generator cannot make (below 19 Hz or above 20000 Hz).
  static unsigned long ToneArg(int hz, int ms);

  // Plays on `fd`, which stays the caller's: it is not closed.
  explicit ConsoleTone(int fd) : ConsoleTone(fd, Options{}) {}
  ConsoleTone(int fd, const Options& options);
};

}  // namespace tellara::platform
