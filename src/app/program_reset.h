// The whole-program reset: every program-wide value back to its start-of-run
// state, as main does before the program starts and every test before it runs.
#pragma once

namespace tellara {

// Calls the reset of every owner of program-wide values, layer by layer, and
// hands the record form the reports' single-record printout for F9.
void ResetProgramState();

}  // namespace tellara
