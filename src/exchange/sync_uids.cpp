/*
 * Links the records of zeb.dat to their entries in zeb.uid, before a sync by matching and after it
 * by the UIDs the caller passes in.
 */
#include "exchange/sync_uids.h"

#include <unordered_map>

#include "core/file_names.h"
#include "data/contact_uids.h"
#include "platform/files.h"

namespace tellara {

std::vector<std::string> UidsOfRecords(const std::vector<ContactRecord>& records, bool* stale) {
  std::vector<std::string> uids;
  uids.reserve(records.size());
  for (const ContactUid& entry : MatchUids(records, ReadUidFile(), stale)) {
    uids.push_back(entry.uid);
  }
  return uids;
}

void KeepUidsOfRecords(const std::vector<ContactRecord>& records,
                       const std::vector<std::string>& uids) {
  const std::vector<ContactUid> known = ReadUidFile();
  // The keys are views into `known`, which must stay unchanged while the map is used; of entries
  // with the same UID, the first counts.
  std::unordered_map<std::string_view, const ContactUid*> byUid;
  for (const ContactUid& entry : known) byUid.emplace(entry.uid, &entry);
  std::vector<ContactUid> entries;
  entries.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const auto found = byUid.find(uids[i]);
    // The UID alone is not enough: the stored entry is reused whole only while the record's
    // content key still equals its own.
    if (found != byUid.end() && found->second->content == KeyOf(records[i]).content) {
      entries.push_back(*found->second);
    } else {
      entries.push_back(UidEntryFor(records[i], IsUsableUid(uids[i]) ? uids[i] : ""));
    }
  }
  // Order counts in this comparison, so merely reordered records rewrite the file.
  if (entries == known) return;
  std::string text = UidFileHeader();
  for (const ContactUid& entry : entries) text += UidFileLine(entry);
  platform::ReplaceFile(kUidFileName, text);
}

}  // namespace tellara
