#include "exchange/exchange.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/file_names.h"
#include "core/text.h"
#include "data/contact_uids.h"
#include "data/data_file.h"
#include "data/name_index.h"
#include "exchange/charset.h"
#include "exchange/csv_contacts.h"
#include "exchange/email_other.h"
#include "exchange/vcard_contacts.h"
#include "platform/file_reader.h"
#include "platform/files.h"

namespace tellara {
namespace {

// The records of zeb.dat read a piece at a time, never the whole file at
// once: `each` is called with every live one, in file order. A missing file
// is failure 53 with a message that names the TELLARA directory.
void EachLiveRecord(const std::function<void(const ContactRecord&)>& each) {
  std::optional<platform::FileReader> opened;
  try {
    opened.emplace(kDataFileName, kDataFileLimit, 64 * static_cast<size_t>(kRecordLength));
  } catch (const Failure& failure) {
    if (failure.number != Failure::kFileNotFound) throw;
    throw Failure{Failure::kFileNotFound, 0, NoFileInDirectory(kDataFileName)};
  }
  platform::FileReader& file = *opened;
  std::string carry;  // a record that a piece ended in the middle of
  ContactRecord record;
  for (std::string_view piece; !(piece = file.Read()).empty();) {
    if (!carry.empty()) {
      const size_t take = std::min(piece.size(), kRecordLength - carry.size());
      carry.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (carry.size() < static_cast<size_t>(kRecordLength)) continue;
      record.bytes.swap(carry);
      carry.clear();
      if (!record.IsDeleted()) each(record);
    }
    for (; piece.size() >= static_cast<size_t>(kRecordLength); piece.remove_prefix(kRecordLength)) {
      record.bytes.assign(piece.substr(0, kRecordLength));
      if (!record.IsDeleted()) each(record);
    }
    carry.assign(piece);
  }
}

// Where an export's text goes: a chunk at a time to `write`, or gathered
// in `out` when there is no `write`.
class ExportSink {
 public:
  ExportSink(const std::function<void(std::string_view)>& write, std::string& out)
      : write_(write), out_(out) {}
  std::string& Buffer() { return write_ ? buffer_ : out_; }
  void Written() {
    if (write_ && buffer_.size() >= 64 * 1024) Flush();
  }
  void Flush() {
    if (!write_ || buffer_.empty()) return;
    write_(buffer_);
    buffer_.clear();
  }

 private:
  const std::function<void(std::string_view)>& write_;
  std::string& out_;
  std::string buffer_;
};

// "Lee, Ann" as the picker shows a record, in UTF-8.
std::string ContactName(const ContactRecord& r) {
  const std::string last = r.Get(Field::lastName);
  const std::string first = r.Get(Field::firstMiddle);
  if (last.empty() && first.empty()) return "(no name)";
  return PrintableRecordText(first.empty() ? last : last.empty() ? first : last + ", " + first);
}

// Adds a line of a report for the terminal (the import report, the query's
// header). Every line goes through here: the values it quotes come from a
// file or a command line, and none of their control characters may reach
// the terminal or split the line.
void AddReportLine(std::string& report, std::string_view line) {
  report += PrintableText(line);
  report += '\n';
}

std::string Contacts(size_t n) {
  return std::to_string(n) + (n == 1 ? " contact" : " contacts");
}

}  // namespace

ExchangeOutcome ExportContacts(ExportFormat format, const std::string& file, bool mayWriteUids,
                               const std::function<void(std::string_view)>& toStdout) {
  if (!file.empty() && (IsOwnFileName(file) || OwnFileBehind(file))) {
    return {1, "", file + " is one of TELLARA's own files: export to a file of another name"};
  }
  // The cards carry their contacts' UIDs: matched first, in a pass of
  // their own over the records.
  if (format == ExportFormat::vcard) {
    std::vector<RecordKey> keys;
    EachLiveRecord([&](const ContactRecord& r) { keys.push_back(KeyOf(r)); });
    bool changed = false;
    SetContactUids(MatchUids(keys, ReadUidFile(), &changed));
    if (changed && mayWriteUids) SaveContactUids();
  }
  ExchangeOutcome outcome;
  // Refused once more where the file is put in place.
  std::optional<platform::NewFile> out;
  if (!file.empty()) out.emplace(file, kOwnFileNames);
  const std::function<void(std::string_view)> toFile = [&](std::string_view bytes) {
    out->Append(std::string(bytes));
  };
  ExportSink sink(out ? toFile : toStdout, outcome.out);
  if (format == ExportFormat::csv) AppendCsvHeader(sink.Buffer());
  size_t i = 0;
  EachLiveRecord([&](const ContactRecord& r) {
    if (format == ExportFormat::csv) {
      AppendCsvContact(sink.Buffer(), r);
    } else {
      // A record added since the pass above (it cannot be, but) has no entry.
      const std::vector<ContactUid>& uids = ContactUids();
      const ContactUid* entry = i < uids.size() ? &uids[i] : nullptr;
      const CardIdentity id{entry != nullptr ? std::string_view(entry->uid) : "",
                            entry != nullptr ? std::string_view(entry->rev) : ""};
      AppendVcard(sink.Buffer(), r, &id);
    }
    ++i;
    sink.Written();
  });
  sink.Flush();
  if (out) out->Commit(true);
  return outcome;
}

namespace {

// The most lines skipped that a report says one by one; the rest are counted.
constexpr int kMostNotes = 1000;

// The TELLARA CSV of the text (its first line the header row): each row in turn.
std::string EachCsvContact(const std::string& utf8,
                           const std::function<void(ImportedContact&&)>& contact,
                           const std::function<void(std::string&&)>& note) {
  const CsvFile csv = ReadCsv(utf8);
  if (csv.damage) return "line " + std::to_string(csv.damage->line) + ": " + csv.damage->message;
  const auto skip = [&](const FileDamage& damage) {
    note("line " + std::to_string(damage.line) + " skipped: " + damage.message);
  };
  size_t skipped = 0;
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    // The rows skipped before this one come first, in file order.
    while (skipped < csv.skipped.size() && csv.skipped[skipped].line < csv.rows[r].line) {
      skip(csv.skipped[skipped++]);
    }
    CsvContact row = ContactFromCsv(csv.rows[r]);
    if (row.damage) {
      skip(*row.damage);
      continue;
    }
    row.contact.line = csv.rows[r].line;
    contact(std::move(row.contact));
  }
  while (skipped < csv.skipped.size()) skip(csv.skipped[skipped++]);
  return "";
}

}  // namespace

std::string ForEachContact(const std::function<std::string_view()>& more,
                           const std::function<void(ImportedContact&&)>& contact,
                           const std::function<void(std::string&&)>& note) {
  const ImportDay day;
  // The text in UTF-8: the pieces as they are, or decoded from UTF-16
  // (marked by its byte order mark). The first piece tells what the file is.
  std::string first(more());
  std::optional<Utf16Decoder> utf16;
  const std::string_view order = Utf16Order(first);
  if (!order.empty()) {
    utf16.emplace(order);
    first = utf16->Decode(first);
  }
  std::string decoded;
  const auto next = [&]() -> std::string_view {
    if (!utf16) return more();
    for (;;) {
      // A piece may decode to nothing (half a character): read on.
      const std::string_view piece = more();
      decoded = utf16->Decode(piece);
      if (!decoded.empty() || piece.empty()) return decoded;
    }
  };
  std::string_view head = first;
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);

  const std::string firstLine(head.substr(0, head.find_first_of("\r\n")));
  if (IsContactsHeader(ReadCsv(ToUtf8(firstLine)).rows)) {
    std::string text(head);
    for (std::string_view piece; !(piece = next()).empty();) text += piece;
    return EachCsvContact(ToUtf8(text), contact, note);
  }
  if (!LooksLikeVcard(head)) {
    return "neither a vCard file nor a CSV file with TELLARA's header row (the 47 field names)";
  }
  bool headGiven = false;
  std::function<std::string_view()> text = [&]() -> std::string_view {
    if (headGiven) return next();
    headGiven = true;
    return head;
  };
  LineReader lines(text);
  VcardReader reader(lines);
  int notes = 0;
  int unsaid = 0;
  const auto say = [&](std::string&& line) {
    if (++notes <= kMostNotes) {
      note(std::move(line));
    } else {
      ++unsaid;
    }
  };
  Vcard card;
  std::string unended;
  while (reader.Next(&card)) {
    for (std::string& line : reader.TakeOutside()) say(std::move(line));
    ImportedContact read = ContactFromVcard(std::move(card));
    if (read.notes.size() > static_cast<size_t>(kMostNotes)) {
      const size_t more = read.notes.size() - kMostNotes;
      read.notes.resize(kMostNotes);
      read.notes.push_back(std::to_string(more) + " more lines skipped");
    }
    contact(std::move(read));
  }
  for (std::string& line : reader.TakeOutside()) {
    if (unended.empty() && line.find("has no END:VCARD") != std::string::npos) unended = line;
    say(std::move(line));
  }
  if (unsaid > 0) note(std::to_string(unsaid) + " more lines skipped");
  if (reader.CardsRead() == 0) {
    if (!unended.empty()) return unended.substr(0, unended.find(" and is left out"));
    return "no card in it ends with END:VCARD";
  }
  return "";
}

ContactsRead ReadContacts(std::string_view bytes) {
  ContactsRead read;
  bool given = false;
  read.problem = ForEachContact(
      [&]() -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
      },
      [&](ImportedContact&& c) { read.contacts.push_back(std::move(c)); },
      [&](std::string&& n) { read.notes.push_back(std::move(n)); });
  if (!read.problem.empty()) {
    read.contacts.clear();
    read.notes.clear();
  }
  return read;
}

namespace {

// New records and zeb.uid lines gathered before they are written out in one go.
constexpr size_t kWriteChunk = 16 * 1024;

// A file written through NewFile a chunk at a time.
class ChunkedNewFile {
 public:
  explicit ChunkedNewFile(const char* name) : file_(name) {}
  void Append(std::string_view bytes) {
    pending_ += bytes;
    if (pending_.size() >= kWriteChunk) Flush();
  }
  void Commit() {
    Flush();
    file_.Commit(true);
  }

 private:
  void Flush() {
    if (pending_.empty()) return;
    file_.Append(pending_);
    pending_.clear();
  }
  platform::NewFile file_;
  std::string pending_;
};

}  // namespace

ExchangeOutcome ImportContacts(const std::string& file, bool dryRun) {
  platform::FileReader in(file, kImportFileLimit);
  if (!dryRun && platform::FileExists(kDataFileName)) {
    // The opening the start-up makes: a data file that TELLARA may not
    // write is refused here as it is there, though the directory would let
    // a new file be renamed over it.
    platform::RecordFile writable;
    writable.Open(kDataFileName, kRecordLength, false);
  }

  // zeb.dat as it is, read piece by piece: its whole slots (copied into the
  // new file), the keys of its live records (what finds them again, and
  // tells a contact already there) and their UIDs.
  std::optional<ChunkedNewFile> data;
  if (!dryRun) data.emplace(kDataFileName);
  std::vector<RecordKey> keys;
  std::unordered_set<std::uint64_t> held;  // the contents of the live records and the new
  std::uint64_t length = 0;
  size_t whole = 0;
  if (platform::FileExists(kDataFileName)) {
    platform::FileReader old(kDataFileName, kDataFileLimit,
                             64 * static_cast<size_t>(kRecordLength));
    std::string carry;
    for (std::string_view piece; !(piece = old.Read()).empty();) {
      length += piece.size();
      carry += piece;
      const size_t slots = carry.size() / kRecordLength * kRecordLength;
      ContactRecord record;
      for (size_t at = 0; at < slots; at += kRecordLength) {
        record.bytes.assign(carry, at, kRecordLength);
        if (record.IsDeleted()) continue;
        keys.push_back(KeyOf(record));
        held.insert(keys.back().content);
      }
      if (data) data->Append(std::string_view(carry).substr(0, slots));
      whole += slots;
      carry.erase(0, slots);
    }
  }
  const size_t live = keys.size();
  const std::vector<ContactUid> known = MatchUids(keys, ReadUidFile());
  std::optional<ChunkedNewFile> uids;
  std::unordered_set<std::string> taken;  // the UIDs in use, so that no two contacts share one
  if (!dryRun) {
    uids.emplace(kUidFileName);
    uids->Append(UidFileHeader());
  }
  for (const ContactUid& entry : known) {
    taken.insert(entry.uid);
    if (uids) uids->Append(UidFileLine(entry));
  }

  ExchangeOutcome outcome;
  size_t added = 0;
  size_t already = 0;
  const std::string problem = ForEachContact(
      [&] { return in.Read(); },
      [&](ImportedContact&& contact) {
        if (!contact.leftOut.empty()) {
          AddReportLine(outcome.out, "line " + std::to_string(contact.line) +
                                         ": a card left out, " + contact.leftOut);
          for (const std::string& n : contact.notes) AddReportLine(outcome.out, "  " + n);
          return;
        }
        AddReportLine(outcome.out, ContactName(contact.record));
        const RecordKey key = KeyOf(contact.record);
        if (!held.insert(key.content).second) {
          AddReportLine(outcome.out, "  already there: not added again");
          ++already;
          return;
        }
        for (const std::string& n : contact.notes) AddReportLine(outcome.out, "  " + n);
        std::string uid = std::move(contact.uid);
        if (!uid.empty() && (!IsUsableUid(uid) || taken.count(uid) != 0)) {
          const bool usable = IsUsableUid(uid);
          // A UID that can stand is shown whole; another may be anything.
          AddReportLine(outcome.out, "  its UID " + (usable ? "\"" + uid + "\"" : Quoted(uid)) +
                                         (usable ? " is another contact's" : " cannot be kept") +
                                         ": it gets a new one");
          uid.clear();
        }
        ContactUid entry = UidEntryFor(key, std::move(uid));
        taken.insert(entry.uid);
        ++added;
        if (data) {
          data->Append(contact.record.bytes);
          uids->Append(UidFileLine(entry));
        }
      },
      [&](std::string&& line) { AddReportLine(outcome.out, line); });
  if (!problem.empty()) return {1, "", file + ": " + problem + "; nothing imported"};

  const std::string also = already == 0 ? "" : ", " + std::to_string(already) + " already there";
  const size_t room = live < static_cast<size_t>(maxRecords) ? maxRecords - live : 0;
  if (added > room) {
    if (!dryRun) outcome.out.clear();
    outcome.status = 1;
    outcome.error = file + " holds " + std::to_string(added) +
                    (added == 1 ? " new contact" : " new contacts") + " and " +
                    std::to_string(room) + " fit: zeb.dat holds " + std::to_string(live) + " of " +
                    std::to_string(maxRecords) + "; nothing imported";
    return outcome;
  }
  const std::string total = std::to_string(live + added) + " of " + std::to_string(maxRecords);
  if (dryRun) {
    AddReportLine(outcome.out, Contacts(added) + " read" + also +
                                   "; a dry run writes nothing (zeb.dat would hold " + total + ")");
    return outcome;
  }
  if (added > 0 || whole < length) {
    // zeb.dat first: a stop before zeb.uid follows it is mended by the next
    // start, which matches the records to the entries it has.
    data->Commit();
    uids->Commit();
  }
  AddReportLine(outcome.out, Contacts(added) + " imported" + also + ": zeb.dat holds " + total);
  if (whole < length) {
    AddReportLine(outcome.out, "zeb.dat ended in part of a record (" +
                                   std::to_string(length - whole) +
                                   " bytes), which no record read and which is left out now");
  }
  return outcome;
}

ExchangeOutcome QueryContacts(const std::string& text) {
  const std::string wanted = FoldCase(platform::Utf8ToCp437(text, nullptr));
  std::string folded;  // kept from value to value for its room
  const auto holds = [&](std::string_view value) {
    FoldCaseInto(folded, value);
    return folded.find(wanted) != std::string::npos;
  };
  std::vector<std::pair<std::string, ContactRecord>> matches;  // index key and record
  std::string name;
  EachLiveRecord([&](const ContactRecord& r) {
    const std::string_view first = r.View(Field::firstMiddle);
    const std::string_view last = r.View(Field::lastName);
    name.assign(first);
    name += ' ';
    name += last;
    const bool match = holds(name) || holds(r.View(Field::nickname)) ||
                       holds(r.View(Field::company)) || holds(r.View(Field::homeEmailOther)) ||
                       holds(r.View(Field::workEmailOther));
    if (match) matches.emplace_back(MakeIndexKey(1, r), r);
  });
  std::stable_sort(matches.begin(), matches.end(),
                   [](const auto& a, const auto& b) { return IndexKeyBelow(a.first, b.first); });
  std::string lines;
  int count = 0;
  for (const auto& [key, record] : matches) {
    const ContactRecord* r = &record;
    const std::string name = Trim(r->Get(Field::firstMiddle) + " " + r->Get(Field::lastName));
    for (Field f : {Field::homeEmailOther, Field::workEmailOther}) {
      const std::string address = r->Get(f);
      if (!LooksLikeEmail(address)) continue;
      // Tabs separate the columns: one inside a value is shown, not kept.
      lines += PrintableRecordText(address) + "\t" + PrintableRecordText(name) + "\t" +
               PrintableRecordText(r->Get(Field::company)) + "\n";
      ++count;
    }
  }
  std::string header;
  AddReportLine(header, count == 0
                            ? "TELLARA: no address matches \"" + text + "\""
                            : "TELLARA: " + std::to_string(count) +
                                  (count == 1 ? " address matches \"" : " addresses match \"") +
                                  text + "\"");
  return {count == 0 ? 1 : 0, header + lines, ""};
}

}  // namespace tellara
