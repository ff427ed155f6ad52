#include "data/contact_uids.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <utility>

#include "core/file_names.h"
#include "data/data_file.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {

namespace {

// The store: entry i for slot i + 1, 1 to recordCount. Read through
// ContactUids() and the routines below, which read zeb.uid first where the
// start-up scan left the store there.
std::vector<ContactUid> contactUids;
// The entries as the start-up scan left them, for undo: copied only when
// the store first changes after it (until then they are contactUids).
std::vector<ContactUid> contactUidsAtStart;
bool contactUidsChanged = false;  // contactUids changed since the start-up scan
// Whether contactUids holds the store; until then, the keys of the records
// the start-up scan found, with which zeb.uid was found in step.
bool uidsLoaded = true;
std::vector<RecordKey> keysAtStart;

// The first line of zeb.uid; a file that does not begin with it is not the store.
constexpr std::string_view kHeader = "TELLARA contact UIDs 1";
// zeb.uid is far smaller: 9999 entries of at most 300 bytes.
constexpr std::uint64_t kUidFileLimit = std::uint64_t{4} << 20;

const std::string kNone;

// A 64-bit hash, the same on every machine and in every run: eight bytes
// at a time (little-endian), each word mixed in by multiplying, and the
// end mixed once more so that every bit counts.
std::uint64_t Hash(std::string_view bytes) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = 0xCBF29CE484222325ull ^ bytes.size();
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  for (; at < bytes.size(); ++at) h = (h ^ static_cast<unsigned char>(bytes[at])) * kMultiplier;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  return h ^ (h >> 32);
}

std::uint64_t NameHash(const ContactRecord& r) {
  std::string name(r.View(Field::lastName));
  name += '\x1F';
  name += r.View(Field::firstMiddle);
  return Hash(name);
}

void AppendHex(std::string& out, std::uint64_t n) {
  static const char digits[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) out += digits[(n >> shift) & 0xF];
}

bool ReadHex(std::string_view text, std::uint64_t* out) {
  if (text.size() != 16) return false;
  std::uint64_t n = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    n = n * 16 + static_cast<std::uint64_t>(d);
  }
  *out = n;
  return true;
}

bool IsRev(std::string_view text) {
  if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return false;
  for (size_t i = 0; i < 15; ++i) {
    if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

// One line of zeb.uid, "UID REV CONTENT NAME", as views of the line.
struct EntryWords {
  std::string_view uid, rev;
  std::uint64_t content = 0, name = 0;
};
bool ParseEntryWords(std::string_view line, EntryWords* out) {
  std::string_view words[4];
  size_t count = 0;
  while (!line.empty()) {
    const size_t blank = line.find(' ');
    if (blank != 0) {
      if (count == 4) return false;
      words[count++] = line.substr(0, blank);
    }
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  if (count != 4 || !IsUsableUid(words[0]) || !IsRev(words[1])) return false;
  out->uid = words[0];
  out->rev = words[1];
  return ReadHex(words[2], &out->content) && ReadHex(words[3], &out->name);
}

// Hands `each` the entries of zeb.uid in file order, read a piece at a
// time; lines that are no entry are passed over, and a file that does not
// begin with the header has none. `each` answers false to stop. False when
// the file cannot be read; a missing one has no entries.
template <typename Each>
bool ReadUidEntries(Each each) {
  try {
    if (!platform::FileExists(kUidFileName)) return true;
    platform::FileReader file(kUidFileName, kUidFileLimit);
    std::string line;
    bool first = true;
    bool header = false;
    bool going = true;
    const auto take = [&](std::string_view text) {
      if (text.ends_with('\r')) text.remove_suffix(1);
      if (first) {
        first = false;
        header = text == kHeader;
        return;
      }
      EntryWords entry;
      if (going && header && ParseEntryWords(text, &entry)) going = each(entry);
    };
    for (std::string_view piece = file.Read(); !piece.empty() && going; piece = file.Read()) {
      for (size_t end; (end = piece.find('\n')) != std::string_view::npos;) {
        if (line.empty()) {
          take(piece.substr(0, end));
        } else {
          line += piece.substr(0, end);
          take(line);
          line.clear();
        }
        piece.remove_prefix(end + 1);
      }
      line += piece;
    }
    if (!line.empty()) take(line);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// Whether zeb.uid holds, in order, one entry for each record of `keys`
// with that record's bytes, and no UID twice: the store that matching would
// leave as it is. Holds no entry.
bool UidFileInStep(const std::vector<RecordKey>& keys) {
  std::vector<std::uint64_t> uids;
  uids.reserve(keys.size());
  bool inStep = true;
  const bool read = ReadUidEntries([&](const EntryWords& entry) {
    const size_t at = uids.size();
    inStep = at < keys.size() && entry.content == keys[at].content;
    uids.push_back(Hash(entry.uid));
    return inStep;
  });
  // What cannot be read is rebuilt by matching.
  if (!read || !inStep || uids.size() != keys.size()) return false;
  // A UID twice (or two of one hash) is left to the matching to mend.
  std::sort(uids.begin(), uids.end());
  return std::adjacent_find(uids.begin(), uids.end()) == uids.end();
}

// Reads the store from zeb.uid when the start-up scan left it there.
void EnsureLoaded() {
  if (uidsLoaded) return;
  uidsLoaded = true;
  bool changed = false;
  contactUids = MatchUids(keysAtStart, ReadUidFile(), &changed);
  std::vector<RecordKey>().swap(keysAtStart);
  // Only another program could have changed zeb.uid since the start.
  if (changed) SaveContactUids();
}

// Before contactUids changes the first time after the start-up scan: what
// undo returns to is copied then, not at every start.
void KeepUidsAtStart() {
  EnsureLoaded();
  if (contactUidsChanged) return;
  contactUidsAtStart = contactUids;
  contactUidsChanged = true;
}

// The entries of the start-up scan.
const std::vector<ContactUid>& UidsAtStart() {
  EnsureLoaded();
  return contactUidsChanged ? contactUidsAtStart : contactUids;
}

void EnsureSize(size_t size) {
  KeepUidsAtStart();
  // A store out of step (it never should be) is mended rather than trusted.
  while (contactUids.size() < size) contactUids.push_back(ContactUid{NewUid(), RevNow(), 0, 0});
  contactUids.resize(size);
}

// Marks in `taken` each entry whose UID an earlier entry has (a damaged
// store): such an entry is none. The UIDs are compared in the order of
// their hashes, without a set of them.
void MarkRepeatedUids(const std::vector<ContactUid>& known, std::vector<bool>& taken) {
  std::vector<std::pair<std::uint64_t, size_t>> order;  // hash of the UID, entry
  order.reserve(known.size());
  for (size_t k = 0; k < known.size(); ++k) order.emplace_back(Hash(known[k].uid), k);
  std::sort(order.begin(), order.end());
  for (size_t run = 0; run < order.size();) {
    size_t end = run + 1;
    while (end < order.size() && order[end].first == order[run].first) ++end;
    // Entries of one hash, in file order: each is checked against those before it.
    for (size_t a = run + 1; a < end; ++a) {
      for (size_t b = run; b < a; ++b) {
        if (!taken[order[b].second] && known[order[a].second].uid == known[order[b].second].uid) {
          taken[order[a].second] = true;
          break;
        }
      }
    }
    run = end;
  }
}

// MatchUids. With `takeFrom` (which is `known`), the entries kept are
// moved out of it instead of copied, each at most once: an entry is read
// no more once it is taken.
std::vector<ContactUid> Match(const std::vector<RecordKey>& records,
                              const std::vector<ContactUid>& known,
                              std::vector<ContactUid>* takeFrom, bool* changed) {
  const auto keep = [&](size_t k) -> ContactUid {
    if (takeFrom != nullptr) return std::move((*takeFrom)[k]);
    return known[k];
  };
  std::vector<ContactUid> out(records.size());
  std::vector<bool> taken(known.size(), false);
  MarkRepeatedUids(known, taken);
  std::vector<bool> matched(records.size(), false);
  bool same = records.size() == known.size();
  // Unchanged records: the entry of the same place first, then any entry
  // with the same bytes (the records moved, or one was removed before them).
  size_t unmatched = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i < known.size() && !taken[i] && known[i].content == records[i].content) {
      out[i] = keep(i);
      taken[i] = matched[i] = true;
    } else {
      ++unmatched;
    }
  }
  // The entries not taken yet by one of their hashes, and the first of
  // them under `hash`, taken (kNoEntry when there is none).
  constexpr size_t kNoEntry = static_cast<size_t>(-1);
  const auto untakenBy = [&](std::uint64_t ContactUid::*hash) {
    std::unordered_multimap<std::uint64_t, size_t> by;
    for (size_t k = 0; k < known.size(); ++k) {
      if (!taken[k]) by.emplace(known[k].*hash, k);
    }
    return by;
  };
  const auto takeFirst = [&](const std::unordered_multimap<std::uint64_t, size_t>& by,
                             std::uint64_t hash) {
    const auto [from, to] = by.equal_range(hash);
    for (auto it = from; it != to; ++it) {
      if (taken[it->second]) continue;
      taken[it->second] = true;
      return it->second;
    }
    return kNoEntry;
  };
  if (unmatched > 0) {
    same = false;
    const auto byContent = untakenBy(&ContactUid::content);
    for (size_t i = 0; i < records.size(); ++i) {
      if (matched[i]) continue;
      const size_t k = takeFirst(byContent, records[i].content);
      if (k == kNoEntry) continue;
      out[i] = keep(k);
      matched[i] = true;
      --unmatched;
    }
  }
  if (unmatched > 0) {
    // Edited records: an entry of the same name keeps its UID, with a new REV.
    const auto byName = untakenBy(&ContactUid::name);
    for (size_t i = 0; i < records.size(); ++i) {
      if (matched[i]) continue;
      const size_t k = takeFirst(byName, records[i].name);
      std::string uid = k == kNoEntry ? NewUid() : keep(k).uid;
      out[i] = ContactUid{std::move(uid), RevNow(), records[i].content, records[i].name};
    }
  }
  if (changed != nullptr)
    *changed = !same || std::find(taken.begin(), taken.end(), false) != taken.end();
  return out;
}

}  // namespace

const std::vector<ContactUid>& ContactUids() {
  EnsureLoaded();
  return contactUids;
}

const std::string& UidOfRecord(int n) {
  EnsureLoaded();
  if (n < 1 || static_cast<size_t>(n) > contactUids.size()) return kNone;
  return contactUids[static_cast<size_t>(n - 1)].uid;
}

const std::string& RevOfRecord(int n) {
  EnsureLoaded();
  if (n < 1 || static_cast<size_t>(n) > contactUids.size()) return kNone;
  return contactUids[static_cast<size_t>(n - 1)].rev;
}

int RecordOfUid(std::string_view uid) {
  EnsureLoaded();
  for (size_t i = 0; i < contactUids.size(); ++i) {
    if (contactUids[i].uid == uid) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string NewUid() {
  unsigned char b[16];
  platform::Ids().RandomBytes(b, sizeof b);
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // the variant of RFC 4122
  static const char digits[] = "0123456789abcdef";
  std::string uid;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
    uid += digits[b[i] >> 4];
    uid += digits[b[i] & 0x0F];
  }
  return uid;
}

std::string RevNow() {
  const std::time_t now = static_cast<std::time_t>(platform::Ids().UtcSeconds());
  // An import gives a thousand contacts their REV within the same second.
  static std::time_t last = -1;
  static std::string lastText;
  if (now == last) return lastText;
  struct tm utc;
  gmtime_r(&now, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  last = now;
  lastText = text;
  return lastText;
}

bool IsUsableUid(std::string_view uid) {
  // Printable ASCII without blank and without what a vCard value escapes.
  static const std::array<bool, 256> kUsable = [] {
    std::array<bool, 256> usable{};
    for (int c = '!'; c < 127; ++c) usable[c] = c != ',' && c != ';' && c != '\\';
    return usable;
  }();
  return !uid.empty() && uid.size() <= 255 && std::all_of(uid.begin(), uid.end(), [](char c) {
    return kUsable[static_cast<unsigned char>(c)];
  });
}

RecordKey KeyOf(const ContactRecord& record) {
  return {Hash(record.bytes), NameHash(record)};
}

ContactUid UidEntryFor(const ContactRecord& record, std::string uid) {
  return UidEntryFor(KeyOf(record), std::move(uid));
}

ContactUid UidEntryFor(const RecordKey& key, std::string uid) {
  return ContactUid{uid.empty() ? NewUid() : std::move(uid), RevNow(), key.content, key.name};
}

std::vector<ContactUid> ReadUidFile() {
  std::vector<ContactUid> entries;
  const bool read = ReadUidEntries([&](const EntryWords& e) {
    entries.push_back(ContactUid{std::string(e.uid), std::string(e.rev), e.content, e.name});
    return true;
  });
  if (!read) return {};  // unreadable: rebuilt with new UIDs, never a reason to stop
  return entries;
}

std::vector<ContactUid> MatchUids(const std::vector<ContactRecord>& records,
                                  const std::vector<ContactUid>& known, bool* changed) {
  std::vector<RecordKey> keys;
  keys.reserve(records.size());
  for (const ContactRecord& r : records) keys.push_back(KeyOf(r));
  return MatchUids(keys, known, changed);
}

std::vector<ContactUid> MatchUids(const std::vector<RecordKey>& records,
                                  const std::vector<ContactUid>& known, bool* changed) {
  return Match(records, known, nullptr, changed);
}

std::vector<ContactUid> MatchUids(const std::vector<RecordKey>& records,
                                  std::vector<ContactUid>&& known, bool* changed) {
  return Match(records, known, &known, changed);
}

std::string UidFileHeader() {
  return std::string(kHeader) + "\r\n";
}

std::string UidFileLine(const ContactUid& e) {
  std::string line;
  line.reserve(e.uid.size() + e.rev.size() + 38);
  line += e.uid;
  line += ' ';
  line += e.rev;
  line += ' ';
  AppendHex(line, e.content);
  line += ' ';
  AppendHex(line, e.name);
  line += "\r\n";
  return line;
}

void SaveContactUids() {
  EnsureLoaded();
  std::string text = UidFileHeader();
  for (const ContactUid& e : contactUids) text += UidFileLine(e);
  platform::ReplaceFile(kUidFileName, text);
}

void StartContactUids(std::vector<RecordKey> liveRecords) {
  contactUidsAtStart.clear();
  contactUidsChanged = false;
  contactUids.clear();
  // A store in step is left as it is, and read when first needed.
  if (UidFileInStep(liveRecords)) {
    keysAtStart = std::move(liveRecords);
    uidsLoaded = false;
    return;
  }
  // One that was not is matched and written now, so that every export
  // until the next change gives the same UIDs.
  uidsLoaded = true;
  std::vector<RecordKey>().swap(keysAtStart);
  bool changed = false;
  contactUids = MatchUids(liveRecords, ReadUidFile(), &changed);
  if (changed) SaveContactUids();
}

void ClearContactUids() {
  contactUids.clear();
  contactUidsAtStart.clear();
  contactUidsChanged = false;
  uidsLoaded = true;
  std::vector<RecordKey>().swap(keysAtStart);
}

void SetContactUids(std::vector<ContactUid> entries) {
  KeepUidsAtStart();
  contactUids = std::move(entries);
}

void NoteRecordAdded(const ContactRecord& record, std::string uid) {
  EnsureSize(static_cast<size_t>(recordCount) - 1);
  contactUids.push_back(UidEntryFor(record, std::move(uid)));
  SaveContactUids();
}

void NoteRecordEdited(int n, const ContactRecord& record) {
  EnsureSize(static_cast<size_t>(recordCount));
  ContactUid& entry = contactUids[static_cast<size_t>(n - 1)];
  const std::uint64_t content = Hash(record.bytes);
  if (entry.content == content) return;  // written again unchanged: the same REV
  entry = UidEntryFor(record, entry.uid);
  SaveContactUids();
}

void NoteRecordsRemoved(const std::vector<bool>& dropped) {
  KeepUidsAtStart();
  std::vector<ContactUid> kept;
  for (size_t i = 0; i < contactUids.size(); ++i) {
    if (i + 1 >= dropped.size() || !dropped[i + 1]) kept.push_back(std::move(contactUids[i]));
  }
  contactUids = std::move(kept);
  EnsureSize(static_cast<size_t>(recordCount));
  SaveContactUids();
}

void NoteRecordsRestored(const std::string& records, int count) {
  std::vector<ContactUid> restored = MatchUids(
      LiveRecords(records.substr(0, static_cast<size_t>(count) * kRecordLength)), UidsAtStart());
  SetContactUids(std::move(restored));
  SaveContactUids();
}

void ResetContactUidState() {
  ClearContactUids();
}

}  // namespace tellara
