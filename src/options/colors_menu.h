// The COLORS MENU: the six ready-made colour schemes and the CUSTOM COLORS
// screen.
#pragma once

namespace tellara {

// Runs the menu until the user returns to the OPTIONS MENU.
void ColorsMenu();

}  // namespace tellara
