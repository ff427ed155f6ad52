#include "core/sounds.h"

#include <initializer_list>

#include "core/settings.h"
#include "platform/platform.h"

namespace tellara {
namespace {

struct Tone {
  int hz;
  int ticks;
};

void Play(std::initializer_list<Tone> tones) {
  if (soundSetting != "ON") return;
  for (const Tone& t : tones) platform::current.tones->PlayTone(t.hz, t.ticks);
}

}  // namespace

void PlayDoneSound() {
  if (soundSetting != "ON") return;
  for (int hz = 1000; hz <= 2000; hz += 250) platform::current.tones->PlayTone(hz, 1);
}

void PlayUndoneSound() {
  if (soundSetting != "ON") return;
  for (int hz = 2000; hz >= 1000; hz -= 250) platform::current.tones->PlayTone(hz, 1);
}

void PlayNothingSound() {
  Play({{300, 3}, {150, 3}});
}

void PlayProblemSound() {
  if (soundSetting != "ON") return;
  for (int hz = 200; hz >= 100; hz -= 10) platform::current.tones->PlayTone(hz, 1);
}

void PlayErrorSound() {
  Play({{100, 4}, {75, 4}, {50, 4}});
}
void PlayBeep() {
  Play({{100, 4}});
}
void PlayPromptTone() {
  Play({{500, 2}});
}
void PlayWarningTone() {
  Play({{200, 4}});
}
void PlayPrintedSound() {
  Play({{750, 2}, {1500, 2}});
}

}  // namespace tellara
