// The ready-made colour schemes.
#pragma once

namespace tellara {

// Applies the Default Colors scheme and sets customColorsInUse to "NO".
void SetDefaultColors();

}  // namespace tellara
