// What a sync asks of the UIDs of zeb.dat's contacts: the UID each record
// carries, and the UIDs the records carry after the sync has changed
// zeb.dat (a contact brought in from a card keeps the card's UID).
#pragma once

#include <string>
#include <vector>

#include "data/record.h"

namespace tellara {

// The UID of each record of zeb.dat, in the order given; empty for a record
// that has none yet.
std::vector<std::string> UidsOfRecords(const std::vector<ContactRecord>& records);
// Keeps `uids` as the UIDs of `records`, the contents of zeb.dat just
// written (one UID each, in the same order).
void KeepUidsOfRecords(const std::vector<ContactRecord>& records,
                       const std::vector<std::string>& uids);

// A new UID: a random (version 4) UUID in lower case, without "urn:uuid:".
std::string NewUid();

}  // namespace tellara
