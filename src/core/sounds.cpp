#include "core/sounds.h"

#include <vector>

#include "core/settings.h"
#include "platform/platform.h"

namespace tellara {
namespace {

struct Tone {
  int hz;
  int ticks;
};

// Tones of one tick from `from` to `to` Hz in steps of `step`.
std::vector<Tone> Sweep(int from, int to, int step) {
  std::vector<Tone> tones;
  for (int hz = from; step > 0 ? hz <= to : hz >= to; hz += step) tones.push_back({hz, 1});
  return tones;
}

// Whether a sound rings the terminal bell where no tone can be heard: the
// sounds that warn do, the others stay silent there.
enum class Where { SilentWithoutTones, BellWithoutTones };

void Play(const std::vector<Tone>& tones, Where where = Where::SilentWithoutTones) {
  if (soundSetting != "ON") return;
  for (const Tone& t : tones) platform::current.tones->PlayTone(t.hz, t.ticks);
  if (where == Where::BellWithoutTones) platform::current.tones->Alert();
}

}  // namespace

void PlayDoneSound() {
  Play(Sweep(1000, 2000, 250));
}

void PlayUndoneSound() {
  Play(Sweep(2000, 1000, -250));
}

void PlayNothingSound() {
  Play({{300, 3}, {150, 3}});
}

void PlayProblemSound() {
  Play(Sweep(200, 100, -10), Where::BellWithoutTones);
}

void PlayErrorSound() {
  Play({{100, 4}, {75, 4}, {50, 4}});
}
void PlayBeep() {
  Play({{100, 4}}, Where::BellWithoutTones);
}
void PlayPromptTone() {
  Play({{500, 2}});
}
void PlayWarningTone() {
  Play({{200, 4}}, Where::BellWithoutTones);
}
void PlayPrintedSound() {
  Play({{750, 2}, {1500, 2}});
}

}  // namespace tellara
