// What a sync asks of the UIDs of zeb.dat's contacts (zeb.uid, which the
// UID store keeps): the UID each record carries, and the UIDs the records
// carry after the sync has changed zeb.dat (a contact brought in from a
// card keeps the card's UID).
#pragma once

#include <string>
#include <vector>

#include "data/record.h"

namespace tellara {

// The UID of each record of zeb.dat, in the order given, as zeb.uid gives
// them: matched by content, then by name; a record it does not name gets a
// new one. `stale` says whether zeb.uid is to be written for them (it
// named other records, or is missing).
std::vector<std::string> UidsOfRecords(const std::vector<ContactRecord>& records, bool* stale);
// Keeps `uids` as the UIDs of `records`, the contents of zeb.dat just
// written (one UID each, in the same order), in zeb.uid: a record as it
// was keeps its REV, a changed or new one gets the REV of now, and a UID
// TELLARA cannot use (a card's with a comma, say) gives way to a new one.
void KeepUidsOfRecords(const std::vector<ContactRecord>& records,
                       const std::vector<std::string>& uids);

}  // namespace tellara
