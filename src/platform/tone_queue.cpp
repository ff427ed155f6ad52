// The queue of tones and the worker thread that plays them through a
// backend's Sink, never holding the caller; and the length of a tick.
#include "platform/tone_player.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/tone_sink.h"

namespace tellara::platform {

using detail::Clock;
using namespace std::chrono_literals;

// kTicksPerSecond ticks a second are kTicksPerTenSeconds in ten seconds:
// `amount` tenths over that, rounded to the nearest whole number, in
// whole-number arithmetic.
constexpr long long kTicksPerTenSeconds = static_cast<long long>(kTicksPerSecond * 10 + 0.5);
static_assert(kTicksPerTenSeconds / 10.0 == kTicksPerSecond, "whole ticks in ten seconds");

long long PerTicks(long long amount) {
  return (amount + kTicksPerTenSeconds / 2) / kTicksPerTenSeconds;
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

}  // namespace

namespace detail {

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

}  // namespace tellara::platform
