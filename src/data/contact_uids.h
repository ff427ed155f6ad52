// The contacts' UIDs: a stable identity for each live record, which the
// vCards TELLARA writes carry (UID) with the time the contact last changed
// (REV), so that other programs and servers know a card again. The 572
// bytes of a record have no room for them: they are kept in zeb.uid beside
// zeb.dat, one entry a live record in slot order, with what finds the
// record again when zeb.dat was changed by something else (a hash of its
// bytes, and one of its name).
//
// Add, edit, delete, undo, import and the start-up scan keep the store in
// step with zeb.dat and write zeb.uid after zeb.dat (beside it, then
// renamed). A stop between the two leaves zeb.uid a step behind, which the
// next start mends by matching: a record whose bytes an entry names keeps
// that entry's UID, then one whose name an entry names (an edited record),
// and a record no entry names gets a new UID. A missing or damaged zeb.uid
// is rebuilt so, with new UIDs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

namespace tellara {

struct ContactUid {
  std::string uid;            // a plain UUID, or the UID of the card it came from
  std::string rev;            // when the record last changed, in UTC: "20261221T120000Z"
  std::uint64_t content = 0;  // hash of the record's 572 bytes
  std::uint64_t name = 0;     // hash of its last and first names
  bool operator==(const ContactUid&) const = default;
};

// The store: entry i for slot i + 1, 1 to recordCount. Where the start-up
// scan found zeb.uid in step with zeb.dat, the entries are read from it only
// when they are first needed (most runs never need them); ContactUids()
// reads them then, the routines below by themselves.
const std::vector<ContactUid>& ContactUids();

// Looking up. The UID and the REV of the record in slot n (1 to
// recordCount); the slot of the record with `uid`, or 0 when none has it.
const std::string& UidOfRecord(int n);
const std::string& RevOfRecord(int n);
int RecordOfUid(std::string_view uid);

// A new UID: a version 4 UUID from random bytes, lower case, without "urn:uuid:".
std::string NewUid();
// The time now in UTC as a REV: "20261221T120000Z".
std::string RevNow();
// Whether `uid` can stand as a UID of TELLARA's (a card's UID kept on
// import): 1 to 255 printable ASCII characters, no blank, and none of the
// characters a vCard value escapes (comma, semicolon, backslash).
bool IsUsableUid(std::string_view uid);

// What finds a record again: the hashes of its bytes and of its name.
struct RecordKey {
  std::uint64_t content = 0;
  std::uint64_t name = 0;
};
RecordKey KeyOf(const ContactRecord& record);

// The entry for `record`, as it is now: its hashes, a new UID unless `uid`
// is given, the REV of now.
ContactUid UidEntryFor(const ContactRecord& record, std::string uid = "");
// The same for a record whose key is known already.
ContactUid UidEntryFor(const RecordKey& key, std::string uid);

// The entries of zeb.uid: none when it is missing, not the store's, or
// cannot be read (lines that are no entry are left out).
std::vector<ContactUid> ReadUidFile();
// The entries for `records` (live records in slot order), matched to the
// `known` entries by content, then by name; a record none of them names
// gets a new entry. `changed` (when given) tells whether the result differs
// from `known`, so that zeb.uid is to be written.
std::vector<ContactUid> MatchUids(const std::vector<RecordKey>& records,
                                  const std::vector<ContactUid>& known, bool* changed = nullptr);
// The same, taking the entries of `known` that it keeps instead of copying them.
std::vector<ContactUid> MatchUids(const std::vector<RecordKey>& records,
                                  std::vector<ContactUid>&& known, bool* changed = nullptr);
std::vector<ContactUid> MatchUids(const std::vector<ContactRecord>& records,
                                  const std::vector<ContactUid>& known, bool* changed = nullptr);
// Writes the store as zeb.uid (beside it, then renamed).
void SaveContactUids();
// The text of zeb.uid, for a writer that writes it piece by piece: its
// first line, then one line an entry.
std::string UidFileHeader();
std::string UidFileLine(const ContactUid& entry);

// Keeping in step, each after zeb.dat is written. The keys are those of
// slots 1 to recordCount at the start-up scan, whose result undo returns to.
void StartContactUids(std::vector<RecordKey> liveRecords);
// No entries, as at a start without zeb.dat.
void ClearContactUids();
// Replaces the store (the entries matched anew to the records); the
// entries of the start-up scan are kept for undo.
void SetContactUids(std::vector<ContactUid> entries);
// A record added in slot recordCount (its card's UID, when it came with one).
void NoteRecordAdded(const ContactRecord& record, std::string uid = "");
// The record of slot n as now written: a new REV when its bytes changed.
void NoteRecordEdited(int n, const ContactRecord& record);
// The slots set in `dropped` (indexed by slot) removed, the others moved up.
void NoteRecordsRemoved(const std::vector<bool>& dropped);
// zeb.dat restored from the backup: the records take the entries they had
// at start-up.
void NoteRecordsRestored(const std::string& records, int count);

void ResetContactUidState();

}  // namespace tellara
