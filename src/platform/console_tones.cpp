// Tones through the Linux console's own tone generator (KDMKTONE).
#include "platform/tone_player.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "platform/tone_sink.h"

namespace tellara::platform {

using detail::Clock;
using detail::Tone;
using namespace std::chrono_literals;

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
