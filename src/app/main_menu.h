// The main menu: the program's only long-lived loop.
#pragma once

#include "screen/menu_engine.h"

namespace tellara {

// The main menu's entries and geometry, as ShowMenu draws them.
const MenuTable& MainMenuTable();

// Runs the main menu until the user confirms exit (then throws ProgramExit).
void MainMenu();

}  // namespace tellara
