#include "platform/tone_player.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <linux/kd.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace tellara::platform {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// 18.2 ticks a second are 182 in ten seconds: `amount` tenths over 182,
// rounded to the nearest whole number, in whole-number arithmetic.
long long PerTicks(long long amount) {
  return (amount + 91) / 182;
}

long TicksToFrames(int ticks, unsigned rate) {
  if (ticks <= 0) return 0;
  return static_cast<long>(PerTicks(10LL * ticks * rate));
}

std::chrono::microseconds TicksToDuration(int ticks) {
  if (ticks <= 0) return 0us;
  return std::chrono::microseconds(PerTicks(10'000'000LL * ticks));
}

namespace {

std::atomic<int> liveWorkers{0};

struct Tone {
  int hz;
  int ticks;
};

}  // namespace

namespace detail {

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

struct Shared final : Worker {
  Shared(std::unique_ptr<Sink> s, const QueueSettings& q) : sink(std::move(s)), settings(q) {}

  bool Interrupted() const override {
    return stop.load() || generation.load() != sequenceGeneration;
  }
  bool SleepUntil(Clock::time_point t) override {
    std::unique_lock l(m);
    return !cv.wait_until(l, t, [&] { return Interrupted(); });
  }
  bool Idle() const {
    return exited || (!playing && queue.empty() && !openWanted && state != ToneState::Opening);
  }
  void Fail(std::string why) {  // with the lock held
    state = ToneState::Failed;
    error = std::move(why);
    queue.clear();
    retryAt = Clock::now() + settings.retryAfter;
  }

  const std::unique_ptr<Sink> sink;
  const QueueSettings settings;

  mutable std::mutex m;
  mutable std::condition_variable cv;
  std::deque<Tone> queue;
  bool started = false;     // the worker thread is running or has run
  bool exited = false;      // it has finished
  bool openWanted = false;  // Open asked for the device without a tone
  bool playing = false;     // a sequence is being played or drained
  std::atomic<bool> stop{false};
  std::atomic<unsigned> generation{0};  // raised by Clear
  unsigned sequenceGeneration = 0;      // the generation of the sequence playing (worker only)
  ToneState state = ToneState::Idle;
  bool everOpened = false;  // the device has been Ready once
  std::string error;
  Clock::time_point retryAt{};
};

namespace {

void Run(std::shared_ptr<Shared> s) {
  Sink& sink = *s->sink;
  std::unique_lock l(s->m);
  bool open = false;
  while (!s->stop) {
    if (!open && (s->openWanted || !s->queue.empty())) {
      s->state = ToneState::Opening;
      l.unlock();
      std::string why;
      const bool ok = sink.Open(&why);
      l.lock();
      s->openWanted = false;
      if (ok) {
        open = true;
        s->everOpened = true;
        s->state = ToneState::Ready;
        s->error.clear();
      } else {
        s->Fail(why);
      }
      s->cv.notify_all();
      continue;
    }
    if (s->queue.empty()) {
      auto woken = [&] { return s->stop || !s->queue.empty() || s->openWanted; };
      if (!open) {
        s->cv.wait(l, woken);
      } else if (!s->cv.wait_for(l, s->settings.idleClose, woken)) {
        l.unlock();
        sink.Close();
        l.lock();
        open = false;
        s->state = ToneState::Idle;
        s->cv.notify_all();
      }
      continue;
    }

    // One sequence: the tones queued now and those that follow within the gap.
    s->playing = true;
    s->sequenceGeneration = s->generation;
    l.unlock();
    sink.BeginSequence();
    l.lock();
    bool failed = false;
    std::string why;
    while (!s->queue.empty() && !s->Interrupted()) {
      const Tone tone = s->queue.front();
      s->queue.pop_front();
      l.unlock();
      const bool ok = sink.Play(tone, *s, &why);
      l.lock();
      if (!ok) {
        failed = true;
        break;
      }
      if (s->queue.empty()) {
        s->cv.wait_for(l, s->settings.sequenceGap,
                       [&] { return s->Interrupted() || !s->queue.empty(); });
      }
    }
    const bool cut = failed || s->Interrupted();
    l.unlock();
    if (cut) {
      sink.Cut();
    } else {
      sink.EndSequence(*s);
    }
    if (failed) sink.Close();
    l.lock();
    if (failed) {
      open = false;
      s->Fail(why);
    }
    s->playing = false;
    s->cv.notify_all();
  }
  l.unlock();
  if (open) {
    sink.Cut();
    sink.Close();
  }
  l.lock();
  s->exited = true;
  s->playing = false;
  s->cv.notify_all();
  l.unlock();
  liveWorkers.fetch_sub(1);
}

// Starts the worker thread once; with the lock held.
void Start(const std::shared_ptr<Shared>& s, std::thread& worker) {
  if (s->started) return;
  s->started = true;
  liveWorkers.fetch_add(1);
  // The worker is born with every signal blocked, so that the program's
  // handlers (resize, ending signals) run on the thread that expects them.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    worker = std::thread(Run, s);
  } catch (const std::system_error& e) {
    liveWorkers.fetch_sub(1);
    s->exited = true;
    s->Fail(std::string("cannot start the tone thread: ") + e.what());
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace
}  // namespace detail

ToneQueue::ToneQueue(std::unique_ptr<detail::Sink> sink, const detail::QueueSettings& settings)
    : shared_(std::make_shared<detail::Shared>(std::move(sink), settings)) {}

ToneQueue::~ToneQueue() {
  std::unique_lock l(shared_->m);
  if (!shared_->started) return;
  shared_->stop = true;
  shared_->queue.clear();
  shared_->cv.notify_all();
  const bool ended =
      shared_->cv.wait_for(l, shared_->settings.stopWait, [&] { return shared_->exited; });
  l.unlock();
  if (!worker_.joinable()) return;
  // A worker stuck in the device (a hung sound server, a blocked write) keeps
  // its own reference to the shared state and ends whenever the call returns.
  if (ended) {
    worker_.join();
  } else {
    worker_.detach();
  }
}

void ToneQueue::Play(int hz, int ticks) {
  if (ticks <= 0) return;
  std::lock_guard l(shared_->m);
  detail::Shared& s = *shared_;
  if (s.exited) return;
  if (s.state == ToneState::Failed && Clock::now() < s.retryAt) return;
  if (s.queue.size() >= s.settings.maxQueued) return;
  s.queue.push_back({std::max(hz, 0), ticks});
  detail::Start(shared_, worker_);
  s.cv.notify_all();
}

void ToneQueue::Clear() {
  std::lock_guard l(shared_->m);
  shared_->queue.clear();
  ++shared_->generation;
  shared_->cv.notify_all();
}

bool ToneQueue::OpenDevice(std::chrono::milliseconds wait) {
  std::unique_lock l(shared_->m);
  detail::Shared& s = *shared_;
  if (s.state == ToneState::Ready) return true;
  if (s.exited) return false;
  if (s.state == ToneState::Failed && Clock::now() < s.retryAt) return false;
  s.openWanted = true;
  detail::Start(shared_, worker_);
  s.cv.notify_all();
  s.cv.wait_for(l, wait,
                [&] { return s.exited || (!s.openWanted && s.state != ToneState::Opening); });
  return s.state == ToneState::Ready;
}

bool ToneQueue::WaitIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock l(shared_->m);
  return shared_->cv.wait_for(l, timeout, [&] { return shared_->Idle(); });
}

ToneState ToneQueue::State() const {
  std::lock_guard l(shared_->m);
  return shared_->state;
}

bool ToneQueue::HasOpened() const {
  std::lock_guard l(shared_->m);
  return shared_->everOpened;
}

std::string ToneQueue::Error() const {
  std::lock_guard l(shared_->m);
  return shared_->error;
}

int ToneQueue::LiveWorkers() {
  return liveWorkers.load();
}

// ---------------------------------------------------------------- ALSA

namespace {

// The few libasound functions used, looked up in the library loaded at run
// time; the header gives only their types.
struct AlsaApi {
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_wait) wait = nullptr;
  decltype(&snd_pcm_drain) drain = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_state) state = nullptr;
  decltype(&snd_pcm_nonblock) nonblock = nullptr;
  decltype(&snd_strerror) strerror = nullptr;
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
};

// ALSA's own messages would go to standard error, over the screen.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

template <typename F>
bool Bind(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

// Loads `library` once for the process; null with `error` set when it or one
// of the functions is missing.
const AlsaApi* LoadAlsa(const std::string& library, std::string* error) {
  static std::mutex m;
  static std::map<std::string, std::pair<AlsaApi, std::string>> loaded;
  std::lock_guard l(m);
  auto [it, fresh] = loaded.try_emplace(library);
  auto& [api, why] = it->second;
  if (fresh) {
    void* lib = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* e = dlerror();
      why = e ? e : ("cannot load " + library);
    } else if (!(Bind(lib, "snd_pcm_open", api.open) && Bind(lib, "snd_pcm_close", api.close) &&
                 Bind(lib, "snd_pcm_set_params", api.setParams) &&
                 Bind(lib, "snd_pcm_writei", api.writei) &&
                 Bind(lib, "snd_pcm_recover", api.recover) && Bind(lib, "snd_pcm_wait", api.wait) &&
                 Bind(lib, "snd_pcm_drain", api.drain) && Bind(lib, "snd_pcm_drop", api.drop) &&
                 Bind(lib, "snd_pcm_prepare", api.prepare) &&
                 Bind(lib, "snd_pcm_state", api.state) &&
                 Bind(lib, "snd_pcm_nonblock", api.nonblock) &&
                 Bind(lib, "snd_strerror", api.strerror) &&
                 Bind(lib, "snd_lib_error_set_handler", api.setErrorHandler))) {
      why = library + " lacks a function of the PCM interface";
      api.open = nullptr;
    } else {
      api.setErrorHandler(QuietAlsa);
    }
  }
  if (!api.open) {
    *error = why;
    return nullptr;
  }
  return &api;
}

class AlsaSink final : public detail::Sink {
 public:
  explicit AlsaSink(const AlsaTonePlayer::Options& o) : o_(o) {}
  ~AlsaSink() override { Close(); }

  bool Open(std::string* error) override {
    alsa_ = LoadAlsa(o_.library, error);
    if (!alsa_) return false;
    int err = alsa_->open(&pcm_, o_.device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
      pcm_ = nullptr;
      *error = "snd_pcm_open " + o_.device + ": " + alsa_->strerror(err);
      return false;
    }
    err = alsa_->setParams(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, o_.rate, 1,
                           o_.latencyUs);
    if (err < 0) {
      *error = "snd_pcm_set_params " + o_.device + ": " + alsa_->strerror(err);
      Close();
      return false;
    }
    // Opened without blocking, so that a busy device answers -EBUSY at once;
    // written with blocking calls, which keep real time on every plugin (the
    // pulse plugin runs far behind real time when written without blocking).
    // A write then waits at most for one chunk to fit in the buffer.
    err = alsa_->nonblock(pcm_, 0);
    if (err < 0) {
      *error = "snd_pcm_nonblock " + o_.device + ": " + alsa_->strerror(err);
      Close();
      return false;
    }
    return true;
  }

  bool Play(const Tone& tone, detail::Worker& w, std::string* error) override {
    const snd_pcm_state_t st = alsa_->state(pcm_);
    if (st == SND_PCM_STATE_SETUP || st == SND_PCM_STATE_XRUN) {
      const int err = alsa_->prepare(pcm_);
      if (err < 0) return Failed("snd_pcm_prepare", err, error);
    }
    const long frames = TicksToFrames(tone.ticks, o_.rate);
    const bool silent = tone.hz <= 0 || tone.hz > 20000 || 2L * tone.hz >= o_.rate;
    const double step = silent ? 0.0 : static_cast<double>(tone.hz) / o_.rate;
    const double peak = std::clamp(o_.amplitude, 0.0, 1.0) * 32767.0;
    // A 1 ms rise and fall keeps the edges of a tone from clicking; the sign
    // of every sample is that of the square wave.
    const long ramp = std::max(1L, std::min<long>(o_.rate / 1000, frames / 2));
    double phase = 0.0;
    for (long done = 0; done < frames;) {
      const long n = std::min<long>(kChunk, frames - done);
      for (long i = 0; i < n; ++i) {
        if (silent) {
          chunk_[i] = 0;
          continue;
        }
        const long at = done + i;
        const double gain = std::min({1.0, (at + 1.0) / ramp, double(frames - at) / ramp});
        const double level =
            std::max(1.0, static_cast<double>(static_cast<long>(peak * gain + 0.5)));
        chunk_[i] = static_cast<std::int16_t>(phase < 0.5 ? level : -level);
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
      }
      if (!Write(n, w, error)) return false;
      if (w.Interrupted()) return true;
      done += n;
    }
    return true;
  }

  void EndSequence(detail::Worker& w) override {
    // Waits for what is buffered (at most the latency) to be played. Should a
    // plugin answer -EAGAIN instead, its state is watched until drained.
    int err = alsa_->drain(pcm_);
    const auto giveUp = Clock::now() + std::chrono::microseconds(o_.latencyUs) + 500ms;
    while (err == -EAGAIN || alsa_->state(pcm_) == SND_PCM_STATE_DRAINING) {
      if (!w.SleepUntil(Clock::now() + 5ms) || Clock::now() > giveUp) {
        alsa_->drop(pcm_);
        return;
      }
      err = 0;
    }
    if (err < 0) alsa_->drop(pcm_);
  }

  void Cut() override {
    if (pcm_) alsa_->drop(pcm_);
  }

  void Close() override {
    if (pcm_) alsa_->close(pcm_);
    pcm_ = nullptr;
  }

 private:
  static constexpr long kChunk = 1024;

  bool Failed(const char* what, long err, std::string* error) {
    *error = std::string(what) + ": " + alsa_->strerror(static_cast<int>(err));
    return false;
  }

  // Writes the first `n` frames of the chunk; -EAGAIN, which a blocking
  // device does not give, is waited on in short steps all the same.
  bool Write(long n, detail::Worker& w, std::string* error) {
    long at = 0;
    while (at < n) {
      if (w.Interrupted()) return true;
      snd_pcm_sframes_t r =
          alsa_->writei(pcm_, chunk_ + at, static_cast<snd_pcm_uframes_t>(n - at));
      if (r == -EAGAIN) {
        const int waited = alsa_->wait(pcm_, 20);
        if (waited < 0 && alsa_->recover(pcm_, waited, 1) < 0) {
          return Failed("snd_pcm_wait", waited, error);
        }
        continue;
      }
      if (r < 0) {  // an underrun (-EPIPE) or a suspend (-ESTRPIPE)
        const int err = alsa_->recover(pcm_, static_cast<int>(r), 1);
        if (err < 0) return Failed("snd_pcm_writei", r, error);
        continue;
      }
      at += r;
    }
    return true;
  }

  const AlsaTonePlayer::Options o_;
  const AlsaApi* alsa_ = nullptr;
  snd_pcm_t* pcm_ = nullptr;
  std::int16_t chunk_[kChunk] = {};
};

}  // namespace

AlsaTonePlayer::AlsaTonePlayer(const Options& o)
    : ToneQueue(std::make_unique<AlsaSink>(o),
                {o.sequenceGap, o.idleClose, o.retryAfter, o.stopWait, o.maxQueued}) {}

// ---------------------------------------------------------------- console

namespace {

constexpr long kTimerHz = 1193182;  // the PC's programmable interval timer

int RealIoctl(int fd, unsigned long request, unsigned long arg) {
  return ::ioctl(fd, request, arg);
}

class ConsoleSink final : public detail::Sink {
 public:
  ConsoleSink(int fd, ConsoleTone::Ioctl ioctl) : fd_(fd), ioctl_(std::move(ioctl)) {}

  bool Open(std::string* error) override {
    if (ConsoleTone::IsConsole(fd_, ioctl_)) return true;
    *error = "not a Linux console";
    return false;
  }

  void BeginSequence() override {
    start_ = Clock::now();
    ticks_ = 0;
  }

  bool Play(const Tone& tone, detail::Worker& w, std::string* error) override {
    // The tones of a sequence keep to one time line, so rounding and late
    // wake-ups do not add up; one that comes after the line has passed (a tone
    // queued during the gap) starts it again from now.
    auto from = start_ + TicksToDuration(ticks_);
    const auto now = Clock::now();
    if (now > from + 5ms) {
      start_ += now - from;
      from = now;
    }
    const auto msFrom =
        std::chrono::duration_cast<std::chrono::milliseconds>(TicksToDuration(ticks_) + 500us);
    ticks_ += tone.ticks;
    const auto to = start_ + TicksToDuration(ticks_);
    const auto msTo =
        std::chrono::duration_cast<std::chrono::milliseconds>(TicksToDuration(ticks_) + 500us);
    const unsigned long arg =
        ConsoleTone::ToneArg(tone.hz, static_cast<int>((msTo - msFrom).count()));
    if (ioctl_(fd_, KDMKTONE, arg) < 0) {
      *error = "KDMKTONE: " + std::system_category().message(errno);
      return false;
    }
    w.SleepUntil(to);
    return true;
  }

  // The generator stops by itself at the end of the last tone.
  void EndSequence(detail::Worker&) override {}

  void Cut() override { ioctl_(fd_, KDMKTONE, 0UL); }
  void Close() override {}

 private:
  const int fd_;
  const ConsoleTone::Ioctl ioctl_;
  Clock::time_point start_{};
  int ticks_ = 0;
};

}  // namespace

bool ConsoleTone::IsConsole(int fd, const Ioctl& ioctl) {
  char type = 0;
  const unsigned long arg = reinterpret_cast<unsigned long>(&type);
  const int r = ioctl ? ioctl(fd, KDGKBTYPE, arg) : RealIoctl(fd, KDGKBTYPE, arg);
  return r == 0 && (type == KB_84 || type == KB_101 || type == KB_OTHER);
}

unsigned long ConsoleTone::ToneArg(int hz, int ms) {
  if (hz < 19 || hz > 20000 || ms <= 0) return 0;
  const unsigned long count = static_cast<unsigned long>((kTimerHz + hz / 2) / hz);
  const unsigned long length = static_cast<unsigned long>(std::min(ms, 0xffff));
  return (length << 16) | count;
}

ConsoleTone::ConsoleTone(int fd, const Options& o)
    : ToneQueue(std::make_unique<ConsoleSink>(fd, o.ioctl ? o.ioctl : Ioctl(RealIoctl)),
                {o.sequenceGap, 24h, 3s, o.stopWait, o.maxQueued}) {}

}  // namespace tellara::platform
