// The sync of a running TELLARA with the vdir TELLARA_VDIR names: at the
// start, before the data file's backup (so that Undo Changes comes back to
// the contacts as the sync left them), and at the exit.
#pragma once

#include <string>

namespace tellara {

inline std::string syncVdir;  // the vdir TELLARA_VDIR names; empty when there is none

// Brings zeb.dat and syncVdir into step, with a box while it runs. When it
// could not, or found fields changed on both sides, it says so and waits
// for a key; a failure of the sync is such a message, never an end of the
// program, and leaves every file whole. Nothing when syncVdir is empty.
void SyncWithVdirOnScreen();

void ResetVdirSyncState();

}  // namespace tellara
