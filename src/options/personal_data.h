// PERSONAL DATA: the user's own name and address (the envelope return
// address), also run once by the first-run set-up.
#pragma once

namespace tellara {

// Runs the screen until it is left. While initialSetupActive is "YES",
// declining to save ends the program (throws ProgramExit).
void PersonalDataScreen();

}  // namespace tellara
