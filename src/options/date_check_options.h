// DATE CHECK OPTIONS: what the important-date check looks at, how far ahead
// and back, and whether it runs at start-up.
#pragma once

namespace tellara {

void DateCheckOptionsScreen();

}  // namespace tellara
