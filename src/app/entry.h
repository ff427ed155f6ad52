// The program's entry: the command line, the real platform, and a clear
// report of any failure that comes before the error handler is armed.
#pragma once

namespace tellara {

// What main does: --help and --version, or the whole program on the user's
// terminal. Returns the exit code.
int Main(int argc, char** argv);

}  // namespace tellara
