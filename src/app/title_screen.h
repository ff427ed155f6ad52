// The title screen shown at every normal start.
#pragma once

namespace tellara {

// The title screen; returns after a key (consumed) or ten seconds.
void ShowTitleScreen();

}  // namespace tellara
