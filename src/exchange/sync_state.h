// The state of the last sync with a vdir, zeb.syn beside zeb.dat: for each
// contact the two sides agreed on then, its UID, the name of its card file,
// its record as zeb.dat held it and the card file's text as TELLARA last
// wrote or read it. What differs from it now, on either side, is a change
// made since.
//
// The file is text with a header line, the vdir it belongs to and one entry
// a contact; every value is written as its length in bytes, a colon and
// the bytes, so that a card's line ends and any byte of a record travel as
// they are:
//
//   TELLARA sync state 1
//   vdir 22:/home/ann/contacts/vdir
//   contact 36:<uid> 40:<file name>
//   572:<the record's 572 bytes>
//   312:<the card file's text>
//   572:<the card's values before TELLARA's write> (or 0: for none)
//   ...
//   end 2
//
// where the last line repeats the number of contacts, so that a file cut
// short is known for one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

namespace tellara {

struct SyncedContact {
  std::string uid;   // the card's UID; empty for a card that has none
  std::string file;  // the card file's name in the vdir
  ContactRecord record;
  std::string card;  // the card file's text
  // When TELLARA changed the card at that sync: the record the card read
  // before, so that a card the other side puts back as it was (vdirsyncer's
  // "b wins" over a card it had not sent yet) reads as TELLARA's change not
  // seen there yet, never as the other side undoing it. Nothing once the
  // card is seen again.
  std::optional<ContactRecord> before;
  bool operator==(const SyncedContact&) const = default;
};

struct SyncState {
  std::string vdir;  // the absolute path of the vdir the contacts were synced with
  std::vector<SyncedContact> contacts;
  bool operator==(const SyncState&) const = default;
};

// The text of zeb.syn for `state`.
std::string SyncStateText(const SyncState& state);
// The state a zeb.syn text holds; nothing when it is not such a text or is
// cut short.
std::optional<SyncState> ParseSyncState(std::string_view text);

// zeb.syn of the TELLARA directory: no state (an empty one) when the file is
// missing; `damaged` says whether it was there but unreadable.
SyncState ReadSyncState(bool* damaged);
// Writes zeb.syn beside the old one, flushed, and renames it over it.
void WriteSyncState(const SyncState& state);

}  // namespace tellara
