// The three-way merge of a sync: zeb.dat's contacts and a vdir's cards,
// each compared with the state of the last sync, contact by contact and
// field by field. A pure function of what the two sides hold now and what
// they held then; reading and writing the files is sync.h's.
//
// - Records are matched to the state by their UID, then by their content,
//   then by their name; cards by their UID (a card without one by its file
//   name). A change is whatever differs from the state: a card's values are
//   compared as TELLARA reads them, never its bytes.
// - Changed on one side only: the change goes to the other. New on one
//   side: added to the other. Deleted on one side and unchanged on the
//   other: deleted there. Deleted on one side and changed on the other: the
//   change wins and the contact comes back.
// - Changed on both sides: field by field (a date as a whole). A field
//   changed on one side takes that change; changed on both to the same
//   value, it is in step; to different values, TELLARA's value is kept on
//   both sides and the other value is reported.
// - A new record and a new card that hold the same contact are one contact,
//   as at the first sync and after a sync stopped halfway, so that the next
//   sync finishes the work of one that was stopped without doubling a
//   contact.
// - Cards beyond what zeb.dat can hold, and cards TELLARA cannot read, stay
//   in the vdir untouched and are reported.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/record.h"
#include "exchange/sync_state.h"
#include "exchange/vdir.h"

namespace tellara {

// A contact of zeb.dat and its UID (empty when it has none yet).
struct LocalContact {
  ContactRecord record;
  std::string uid;
  bool operator==(const LocalContact&) const = default;
};

// A card file of the vdir as the sync reads it.
struct RemoteCard {
  std::string file;
  std::string text;
  std::string uid;  // its UID property; empty when it has none
  // What TELLARA reads from the card, read when first asked for: the card
  // of a contact whose text is as the last sync left it may need none.
  const ContactRecord& Record() const;
  mutable std::optional<ContactRecord> record;
  // Why it cannot be read as one card (damaged, several cards, a file that
  // cannot be opened); empty when it can.
  std::string problem;
  // Why it holds no contact TELLARA keeps (a group, nothing in a field of
  // TELLARA's); empty when it holds one.
  std::string ignored;
};
RemoteCard ReadRemoteCard(const CardFile& file);
// A card file whose text is the one the last sync kept for the contact of
// UID `uid`: not read now.
RemoteCard UnchangedRemoteCard(const CardFile& file, const std::string& uid);

// A field changed on both sides to different values: TELLARA's was kept.
struct SyncConflict {
  std::string contact;  // the name, "Lee, Ann", in UTF-8
  std::string file;     // the card file
  std::string field;    // the field's name, or the date's ("birthday")
  std::string kept;     // TELLARA's value, in UTF-8
  std::string other;    // the card's value, in UTF-8
};

struct SyncSettings {
  std::string vdir;  // the vdir's absolute path, kept in the state
  int capacity = 0;  // the most contacts zeb.dat holds
  std::string rev;   // the REV of the cards written
  std::function<std::string()> newUid;
};

struct SyncPlan {
  // zeb.dat after the sync: the records kept in their order (with the
  // changes from the vdir), then those added from it.
  std::vector<LocalContact> local;
  bool localChanged = false;         // whether zeb.dat is to be written
  bool uidsChanged = false;          // whether a record's UID is another one now
  std::vector<CardFile> writes;      // card files to write (name and text)
  std::vector<std::string> deletes;  // card files to remove
  SyncState state;                   // zeb.syn after the sync
  bool stateChanged = false;
  std::vector<SyncConflict> conflicts;
  // What keeps the two sides from being in step (each a line, UTF-8):
  // cards left alone and cards that do not fit.
  std::vector<std::string> problems;
  std::vector<std::string> notes;  // what is told without being a problem
  // When not empty, why nothing is to be done at all.
  std::string refusal;
  int addedHere = 0, changedHere = 0, removedHere = 0;
  int cardsAdded = 0, cardsChanged = 0, cardsRemoved = 0;
};

// The plan that brings `local` (zeb.dat's live records in order) and
// `remote` (the card files, in the order of their names) into step, given
// the state of the last sync with this vdir (empty for a first sync).
SyncPlan PlanSync(const std::vector<LocalContact>& local, const SyncState& state,
                  const std::vector<RemoteCard>& remote, const SyncSettings& settings);

}  // namespace tellara
