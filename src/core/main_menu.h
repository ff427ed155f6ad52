// The main menu: the program's only long-lived loop.
#pragma once

namespace tellara {

// Runs the main menu until the user confirms exit (then throws ProgramExit).
void MainMenu();

}  // namespace tellara
