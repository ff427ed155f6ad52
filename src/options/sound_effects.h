// SOUND EFFECTS: the one switch for every sound of the program.
#pragma once

namespace tellara {

void SoundEffectsScreen();

}  // namespace tellara
