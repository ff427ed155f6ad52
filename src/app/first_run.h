// The first-run set-up and the check for the support files.
#pragma once

namespace tellara {

// The first-run set-up; returns with the options written, or ends the program.
void InitialSetup();
// Returns when zeb.err, zeb.hlp and zeb.idx exist, otherwise ends the program
// after the problem screen.
void CheckRequiredFiles();

}  // namespace tellara
