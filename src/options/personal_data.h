// PERSONAL DATA: the user's own name and address (the envelope return
// address), also run once by the first-run set-up.
#pragma once

#include <string>

namespace tellara {

// True while the first-run set-up runs this screen (app/first_run.cpp sets
// it), otherwise false.
inline bool initialSetupActive;

// Runs the screen until it is left. While initialSetupActive is true,
// declining to save ends the program (throws ProgramExit).
void PersonalDataScreen();

void ResetPersonalDataState();

}  // namespace tellara
