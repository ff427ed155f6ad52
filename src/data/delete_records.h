// Deleting records from the ZEB FILE MENU: one record chosen by its letter,
// every record that matches the active filters, or the whole file.
#pragma once

namespace tellara {

// Lists the records for deleting and deletes the choice: a letter deletes
// that record at once; "*" asks, then deletes every record shown (all of
// them when no filter is on). zeb.dat is then written anew without the
// deleted records, the others in their order in slots 1 to recordCount,
// beside the old file and renamed over it in one step; the name index keeps
// its order and carries the new slot numbers. A failure leaves the file, the
// index and the counters as they were.
void DeleteRecords();

}  // namespace tellara
