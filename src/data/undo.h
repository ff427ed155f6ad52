// Undo: throwing away every change of the session by restoring zeb.dat from
// zeb.bak, the copy the start-up scan made.
#pragma once

namespace tellara {

// The main menu's Undo Changes: warns, asks, and on "YES" makes zeb.dat,
// recordCount, dataFileEmpty and the name index what the start-up scan left
// (recordCountAtStart records from zeb.bak). The backup is read and checked
// before anything changes: a missing or shortened zeb.bak is a failure that
// leaves zeb.dat as it is. The restored file is written beside zeb.dat and
// renamed over it, so that zeb.dat is never missing or half written. zeb.bak
// is only read, so undo may be repeated.
void UndoChanges();

}  // namespace tellara
