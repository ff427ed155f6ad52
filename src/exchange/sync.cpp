#include "exchange/sync.h"

#include <string_view>
#include <unordered_map>

#include "core/file_names.h"
#include "core/text.h"
#include "data/contact_uids.h"
#include "data/data_file.h"
#include "exchange/imported_contact.h"
#include "exchange/sync_state.h"
#include "exchange/sync_uids.h"
#include "exchange/vdir.h"
#include "platform/files.h"
#include "platform/installation.h"

namespace tellara {
namespace {

// A line of the report or the conflict list: whatever a file name or a
// card holds is shown, never acted on by a terminal.
std::string Line(std::string_view text) {
  return PrintableText(text) + "\n";
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The conflict list: a line for each field changed on both sides.
std::string ConflictLine(const SyncConflict& c) {
  return Line(c.contact + ": " + c.field + " changed on both sides: kept " + c.kept + ", not " +
              c.other + " (" + c.file + ")");
}

std::string ConflictList(const SyncPlan& plan, const std::string& vdir, const std::string& when) {
  std::string text = Line("TELLARA's sync with " + vdir + " at " + when +
                          " (UTC): " + Count(plan.conflicts.size(), "field was", "fields were") +
                          " changed in TELLARA and in the vdir to different values. TELLARA "
                          "kept its own value on both sides; the other value is this list's.");
  for (const SyncConflict& c : plan.conflicts) text += ConflictLine(c);
  return text;
}

std::string Summary(const SyncPlan& plan) {
  const size_t contacts = plan.state.contacts.size();
  const bool changed = plan.addedHere + plan.changedHere + plan.removedHere + plan.cardsAdded +
                           plan.cardsChanged + plan.cardsRemoved >
                       0;
  std::string text = Count(contacts, "contact", "contacts") + " in step";
  if (!changed) return text + "; nothing to change";
  return text + "; in zeb.dat " + std::to_string(plan.addedHere) + " added, " +
         std::to_string(plan.changedHere) + " changed, " + std::to_string(plan.removedHere) +
         " removed; in the vdir " + std::to_string(plan.cardsAdded) + " cards added, " +
         std::to_string(plan.cardsChanged) + " changed, " + std::to_string(plan.cardsRemoved) +
         " removed";
}

}  // namespace

SyncOutcome SyncWithVdir(const std::string& vdir) {
  SyncOutcome outcome;
  const ImportDay today;  // the day the cards' dates are checked against
  if (!platform::IsFolder(vdir)) {
    outcome.status = 1;
    outcome.error = vdir +
                    " is no folder: name the vdir, the folder of card files (.vcf) that "
                    "vdirsyncer keeps";
    return outcome;
  }
  const std::string where = platform::ResolvedPath(vdir);

  // zeb.dat: its live records.
  const std::string data = platform::FileExists(kDataFileName)
                               ? platform::ReadWholeFile(kDataFileName, kDataFileLimit)
                               : "";
  const std::vector<ContactRecord> records = LiveRecords(data);
  bool uidsStale = false;
  const std::vector<std::string> uids = UidsOfRecords(records, &uidsStale);
  std::vector<LocalContact> local;
  local.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) local.push_back({records[i], uids[i]});

  std::vector<std::string> told;
  bool damaged = false;
  SyncState state = ReadSyncState(&damaged);
  if (damaged) {
    told.push_back(std::string(kSyncStateFileName) +
                   " could not be read: this sync compares the two sides without it, as a "
                   "first sync does, and removes nothing");
  } else if (!state.contacts.empty() && state.vdir != where) {
    told.push_back(std::string(kSyncStateFileName) + " is the state of a sync with " + state.vdir +
                   ": this is a first sync with " + where + ", which removes nothing");
    state = {};
  }

  RemoveLeftoverCardFiles(vdir);
  // A card file as the last sync left it is not read now.
  std::unordered_map<std::string_view, const SyncedContact*> syncedByFile;
  for (const SyncedContact& c : state.contacts) syncedByFile.emplace(c.file, &c);
  std::vector<RemoteCard> remote;
  for (const CardFile& file : ReadCardFiles(vdir)) {
    const auto synced = syncedByFile.find(file.name);
    if (file.problem.empty() && synced != syncedByFile.end() && synced->second->card == file.text) {
      remote.push_back(UnchangedRemoteCard(file, synced->second->uid));
    } else {
      remote.push_back(ReadRemoteCard(file));
    }
  }

  const std::string now = RevNow();
  const SyncPlan plan = PlanSync(local, state, remote, {where, maxRecords, now, NewUid});
  if (!plan.refusal.empty()) {
    outcome.status = 1;
    outcome.error = vdir + ": " + plan.refusal + "; nothing was changed";
    return outcome;
  }

  // The order of the writes. Each file is written whole beside its place,
  // flushed and renamed into place, so that at every instant it is the old
  // file or the new one (the card files together: all of them flushed
  // before the first is renamed). Everything is on the disk before zeb.syn
  // says it is, so that even after a power cut the state never names a card
  // or a record that is not there. Until zeb.syn is written last, the next sync
  // compares both sides with the old state: a change written to one side
  // so far is then a change of both sides to the same value, which is in
  // step; a card written for a new record and the record are one contact by
  // their values; a card and a record both removed are gone from both sides.
  // So a sync stopped anywhere is finished by the next one, and no contact
  // is lost or doubled. The conflict list goes first, so that the value
  // TELLARA did not keep is on the disk before a card takes TELLARA's value
  // (after which the next sync finds no conflict to tell).
  if (!plan.conflicts.empty()) {
    platform::ReplaceFile(kSyncConflictsFileName, ConflictList(plan, where, now));
  }
  WriteCardFiles(vdir, plan.writes);
  if (plan.localChanged || plan.uidsChanged || uidsStale) {
    std::vector<ContactRecord> after;
    std::vector<std::string> afterUids;
    std::string bytes;
    bytes.reserve(plan.local.size() * kRecordLength);
    for (const LocalContact& contact : plan.local) {
      bytes += contact.record.bytes;
      after.push_back(contact.record);
      afterUids.push_back(contact.uid);
    }
    // Written whole: the records kept in their order, marked slots left out.
    if (plan.localChanged) ReplaceDataFile(bytes);
    KeepUidsOfRecords(after, afterUids);
  }
  DeleteCardFiles(vdir, plan.deletes);
  if (plan.stateChanged) WriteSyncState(plan.state);

  outcome.done = true;
  for (const std::string& line : told) outcome.report += Line(line);
  for (const std::string& line : plan.notes) outcome.report += Line(line);
  for (const std::string& line : plan.problems) outcome.report += Line(line);
  for (const SyncConflict& c : plan.conflicts) outcome.report += ConflictLine(c);
  outcome.conflicts = plan.conflicts.size();
  if (!plan.conflicts.empty()) {
    outcome.report += Line(Count(plan.conflicts.size(), "field was", "fields were") +
                           " changed on both sides: TELLARA kept its values; the list is in " +
                           platform::DirectoryPath() + "/" + kSyncConflictsFileName);
  }
  outcome.summary = Summary(plan);
  outcome.report += Line(where + ": " + outcome.summary);
  if (!plan.problems.empty()) {
    outcome.status = 1;
    outcome.error = "zeb.dat and " + vdir +
                    " are not in step: " + Count(plan.problems.size(), "thing", "things") +
                    " said above kept the sync from bringing every card in";
  }
  return outcome;
}

}  // namespace tellara
