// Keeping a vdir in step with zeb.dat: reads both sides and the state of
// the last sync (zeb.syn), merges them (sync_merge.h) and writes what
// changed, in an order that a sync stopped at any write leaves both sides
// whole and the next sync finishes the work.
#pragma once

#include <string>
#include <vector>

#include "exchange/sync_merge.h"

namespace tellara {

// What a sync has to say.
struct SyncOutcome {
  // 0 when zeb.dat and the vdir are in step; 1 when they are not (cards
  // left alone, cards that do not fit) or the sync could not be done.
  int status = 0;
  std::string report;    // for standard output, UTF-8: a line a thing told, then the summary line
  std::string error;     // why they are not in step, or why nothing was done; empty when in step
  std::string summary;   // the last line of the report, without the vdir's name
  size_t conflicts = 0;  // the fields changed on both sides, listed in the conflict list
  bool done = false;     // whether the sync was done (it may have left cards alone)
};

// Brings zeb.dat of the TELLARA directory and the vdir `vdir` into step.
// The caller holds the TELLARA directory. A failure to read or write a file
// is thrown as a Failure, and leaves every file whole: the next sync goes
// on from there.
SyncOutcome SyncWithVdir(const std::string& vdir);

}  // namespace tellara
