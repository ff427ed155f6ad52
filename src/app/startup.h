// The program's start-up in its fixed order, then the main menu.
#pragma once

#include <string>
#include <vector>

namespace tellara {

inline bool dateCheckOnly;  // the command line asked for the date check only

// True when the command line (the arguments joined by blanks) asks for the
// date check only: "CHECK" or "C" in any case, leading blanks ignored.
bool IsDateCheckCommand(const std::string& commandLine);
// Takes the TELLARA directory for this copy of the program until it ends
// (and the directory zeb.dat leads to, when it is a link to a file
// elsewhere), then removes the new files that an earlier copy, stopped
// halfway through rewriting a file, left behind. Refused with a Failure
// before any file is touched: a directory that is not the user's alone
// (another user's, or one its group or others may write in), and a second
// copy working on the same directory or data file. Every mode of the
// program that writes files calls it first.
void TakeTellaraDirectory();
// The modes that only read say on standard error, and go on, when the
// directory is one the others would refuse: they change no file, so a link
// put there cannot make them destroy one, and a script that runs them (a
// login script, a mail client) still gets its answer.
void WarnAboutTellaraDirectory();
// Runs the whole program on the current platform and returns the exit code.
// Failures before the error handler is armed propagate as Failure.
int RunProgram(const std::vector<std::string>& args);

void ResetStartupState();

}  // namespace tellara
