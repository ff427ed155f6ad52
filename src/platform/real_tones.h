// The real tone generator: on the Linux text console its own tone generator
// (KDMKTONE), elsewhere ALSA's default device, which on a desktop reaches
// PulseAudio or PipeWire. Nothing is opened or loaded before the first tone,
// so that a run without sound pays nothing for it; tones are queued and the
// program never waits on the device. Where no tone can be heard, a sound that
// warns rings the terminal bell instead.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "platform/platform.h"
#include "platform/tone_player.h"

namespace tellara::platform {

class RealTones : public Tones {
 public:
  struct Options {
    // The descriptor of the terminal, asked whether it is a Linux console;
    // -1 (or an empty function): use ALSA.
    std::function<int()> terminalFd;
    // Rings the terminal bell (on the program's own thread).
    std::function<void()> ringBell;
    AlsaTonePlayer::Options alsa = {};
    ConsoleTone::Ioctl ioctl = {};  // empty: the real ioctl
    // How long the first warning sound waits to learn whether the device it
    // is opening can play, before it decides on the bell.
    std::chrono::milliseconds firstOpenWait{100};
  };

  explicit RealTones(Options options) : options_(std::move(options)) {}
  ~RealTones() override;

  void PlayTone(int hz, int ticks) override;
  void Alert() override;
  void Silence() override;
  // Lets the tones queued play to their end, waiting at most `limit`; before
  // the program ends, which would cut them short.
  void Finish(std::chrono::milliseconds limit);

 private:
  // The player the tones go to, made at the first tone.
  ToneQueue& Player();

  Options options_;
  std::unique_ptr<ConsoleTone> console_;
  std::unique_ptr<AlsaTonePlayer> alsa_;
  bool chosen_ = false;       // whether the console was asked about yet
  bool alertWaited_ = false;  // the first warning waited for ALSA's opening
};

}  // namespace tellara::platform
