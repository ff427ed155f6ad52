// The program's start-up in its fixed order, then the main menu.
#pragma once

#include <string>
#include <vector>

namespace tellara {

inline bool dateCheckOnly;  // the command line asked for the date check only

// True when the command line (the arguments joined by blanks) asks for the
// date check only: "CHECK" or "C" in any case, leading blanks ignored.
bool IsDateCheckCommand(const std::string& commandLine);
// Takes the TELLARA directory for this copy of the program until it ends,
// then removes the new files that an earlier copy, stopped halfway through
// rewriting zeb.dat, zeb.bak, zeb.cfg, zeb.syn or the sync's conflict list,
// left behind. A second copy in the
// same directory is refused with a Failure before it touches a file. Every
// mode of the program that writes files calls it first.
void TakeTellaraDirectory();
// Runs the whole program on the current platform and returns the exit code.
// Failures before the error handler is armed propagate as Failure.
int RunProgram(const std::vector<std::string>& args);

void ResetStartupState();

}  // namespace tellara
