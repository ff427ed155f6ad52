#include "platform/real_tones.h"

namespace tellara::platform {

RealTones::~RealTones() = default;

ToneQueue& RealTones::Player() {
  if (!chosen_) {
    chosen_ = true;
    const int fd = options_.terminalFd ? options_.terminalFd() : -1;
    if (fd >= 0 && ConsoleTone::IsConsole(fd, options_.ioctl)) {
      ConsoleTone::Options console;
      console.ioctl = options_.ioctl;
      console_ = std::make_unique<ConsoleTone>(fd, console);
    }
  }
  // A console whose generator may not be used (no permission) leaves the
  // tones to ALSA.
  if (console_ && console_->State() != ToneState::Failed) return *console_;
  if (!alsa_) alsa_ = std::make_unique<AlsaTonePlayer>(options_.alsa);
  return *alsa_;
}

void RealTones::PlayTone(int hz, int ticks) {
  Player().Play(hz, ticks);
}

void RealTones::Alert() {
  ToneQueue& player = Player();
  // The first warning of a run may come while the device is still being
  // opened for the first time (that takes a few milliseconds): its outcome is
  // waited for, once and briefly, so that the bell rings only where no tone
  // will be heard. A device that hangs while opening is not waited for again.
  if (&player == alsa_.get() && !alertWaited_ && !player.HasOpened() &&
      player.State() != ToneState::Failed) {
    alertWaited_ = true;
    alsa_->Open(options_.firstOpenWait);
  }
  const ToneState state = player.State();
  const bool heard =
      &player == console_.get()
          ? state != ToneState::Failed
          : state == ToneState::Ready || (state != ToneState::Failed && player.HasOpened());
  if (!heard && options_.ringBell) options_.ringBell();
}

void RealTones::Silence() {
  if (console_) console_->Clear();
  if (alsa_) alsa_->Clear();
}

void RealTones::Finish(std::chrono::milliseconds limit) {
  if (console_) console_->WaitIdle(limit);
  if (alsa_) alsa_->WaitIdle(limit);
}

}  // namespace tellara::platform
