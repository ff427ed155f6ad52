// Putting the terminal back from anywhere, a signal handler included, and the
// signals the terminal console looks after. Used by the terminal backend only.
//
// Opening the console prepares the bytes that undo what it switched on and
// arms the restore; SIGINT, SIGTERM and SIGHUP then restore the terminal and
// end the program with 128 + the signal number, crashes and std::terminate
// restore it before they go on, and exit closes the console.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

namespace tellara::platform::terminal_restore {

// Installs the handlers, once per process. Also ignores SIGPIPE, so that a
// print spooler that stops reading cannot end the program, and notes every
// SIGWINCH for TakeResize.
void InstallHandlersOnce();
// From now on the terminal on `fd` is restored by writing `undo` to it and
// setting `modes` (as they were before the console was opened).
void Arm(int fd, const termios& modes, const std::string& undo);
// Nothing is restored by a signal any more (the console closes itself).
void Disarm();
// Restores the terminal as a signal handler does, when armed, and disarms.
void SafeRestore();
// True once after each change of the terminal's size.
bool TakeResize();
// Readable after a change of the terminal's size, so that a wait for a key
// ends at once; -1 when there is no such pipe.
int ResizeWakeFd();
// Writes control bytes straight to the terminal (not through stdout, which
// may be redirected).
void WriteAll(int fd, const char* bytes, size_t length);

}  // namespace tellara::platform::terminal_restore
