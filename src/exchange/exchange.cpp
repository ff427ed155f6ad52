#include "exchange/exchange.h"

#include <algorithm>

#include "core/file_names.h"
#include "core/text.h"
#include "data/data_file.h"
#include "data/name_index.h"
#include "exchange/charset.h"
#include "exchange/csv_contacts.h"
#include "exchange/email_other.h"
#include "exchange/vcard_contacts.h"
#include "platform/files.h"

namespace tellara {
namespace {

// The live records of zeb.dat; a missing file is failure 53 with a message
// that names the TELLARA directory.
std::vector<ContactRecord> DataFileRecords() {
  if (!platform::FileExists(kDataFileName)) {
    throw Failure{Failure::kFileNotFound, 0, NoFileInDirectory(kDataFileName)};
  }
  return LiveRecords(platform::ReadWholeFile(kDataFileName, kDataFileLimit));
}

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

ExchangeOutcome ExportContacts(ExportFormat format, const std::string& file) {
  if (!file.empty() && (IsOwnFileName(file) || OwnFileBehind(file))) {
    return {1, "", file + " is one of TELLARA's own files: export to a file of another name"};
  }
  const std::vector<ContactRecord> records = DataFileRecords();
  std::string text =
      format == ExportFormat::vcard ? ContactsToVcard(records) : ContactsToCsv(records);
  if (file.empty()) return {0, std::move(text), ""};
  // Refused once more where the file is put in place.
  platform::NewFile out(file, kOwnFileNames);
  out.Append(text);
  out.Commit(true);
  return {0, "", ""};
}

ContactsRead ReadContacts(std::string_view bytes) {
  ContactsRead read;
  const auto damaged = [&](const FileDamage& damage) {
    read.contacts.clear();
    read.problem = "line " + std::to_string(damage.line) + ": " + damage.message;
    return read;
  };
  if (LooksLikeVcard(bytes)) {
    const VcardFile file = ReadVcards(bytes);
    if (file.damage) return damaged(*file.damage);
    read.contacts.reserve(file.cards.size());
    for (const Vcard& card : file.cards) read.contacts.push_back(ContactFromVcard(card));
    return read;
  }
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::string utf8 = ToUtf8(text, Charset::utf8);
  const CsvFile csv = ReadCsv(utf8);
  // A file whose first line is TELLARA's header row is a damaged CSV file.
  if (csv.damage && IsContactsHeader(ReadCsv(utf8.substr(0, utf8.find_first_of("\r\n"))).rows)) {
    return damaged(*csv.damage);
  }
  if (csv.damage || !IsContactsHeader(csv.rows)) {
    read.problem =
        "neither a vCard file nor a CSV file with TELLARA's header row (the 47 field names)";
    return read;
  }
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    CsvContact row = ContactFromCsv(csv.rows[r]);
    if (row.damage) return damaged(*row.damage);
    read.contacts.push_back(std::move(row.contact));
  }
  return read;
}

ExchangeOutcome ImportContacts(const std::string& file, bool dryRun) {
  const ContactsRead read = ReadContacts(platform::ReadWholeFile(file, kImportFileLimit));
  if (!read.problem.empty()) return {1, "", file + ": " + read.problem + "; nothing imported"};

  if (!dryRun && platform::FileExists(kDataFileName)) {
    // The opening the start-up makes: a data file that TELLARA may not
    // write is refused here as it is there, though the directory would let
    // a new file be renamed over it.
    platform::RecordFile writable;
    writable.Open(kDataFileName, kRecordLength, false);
  }
  const std::string old = platform::FileExists(kDataFileName)
                              ? platform::ReadWholeFile(kDataFileName, kDataFileLimit)
                              : "";
  const size_t whole = old.size() / kRecordLength * kRecordLength;
  const size_t live = LiveRecords(old).size();

  ExchangeOutcome outcome;
  std::string added;
  for (const ImportedContact& contact : read.contacts) {
    AddReportLine(outcome.out, ContactName(contact.record));
    for (const std::string& note : contact.notes) AddReportLine(outcome.out, "  " + note);
    added += contact.record.bytes;
  }
  const size_t room = live < static_cast<size_t>(maxRecords) ? maxRecords - live : 0;
  if (read.contacts.size() > room) {
    if (!dryRun) outcome.out.clear();
    outcome.status = 1;
    outcome.error = file + " holds " + Contacts(read.contacts.size()) + " and " +
                    std::to_string(room) + " fit: zeb.dat holds " + std::to_string(live) + " of " +
                    std::to_string(maxRecords) + "; nothing imported";
    return outcome;
  }
  const std::string total =
      std::to_string(live + read.contacts.size()) + " of " + std::to_string(maxRecords);
  if (dryRun) {
    AddReportLine(outcome.out, Contacts(read.contacts.size()) +
                                   " read; a dry run writes nothing (zeb.dat would hold " + total +
                                   ")");
    return outcome;
  }
  if (!added.empty() || whole < old.size()) ReplaceDataFile(old.substr(0, whole) + added);
  AddReportLine(outcome.out, Contacts(read.contacts.size()) + " imported: zeb.dat holds " + total);
  if (whole < old.size()) {
    AddReportLine(outcome.out, "zeb.dat ended in part of a record (" +
                                   std::to_string(old.size() - whole) +
                                   " bytes), which no record read and which is left out now");
  }
  return outcome;
}

ExchangeOutcome QueryContacts(const std::string& text) {
  const std::string wanted = FoldCase(platform::Utf8ToCp437(text, nullptr));
  std::vector<ContactRecord> records = DataFileRecords();
  const auto holds = [&](const std::string& value) {
    return FoldCase(value).find(wanted) != std::string::npos;
  };
  std::vector<std::pair<std::string, const ContactRecord*>> matches;  // index key and record
  for (size_t i = 0; i < records.size(); ++i) {
    const ContactRecord& r = records[i];
    const std::string first = r.Get(Field::firstMiddle);
    const std::string last = r.Get(Field::lastName);
    const bool match = holds(first) || holds(last) || holds(first + " " + last) ||
                       holds(r.Get(Field::nickname)) || holds(r.Get(Field::company)) ||
                       holds(r.Get(Field::homeEmailOther)) || holds(r.Get(Field::workEmailOther));
    if (match) matches.emplace_back(MakeIndexKey(1, r), &r);
  }
  std::stable_sort(matches.begin(), matches.end(),
                   [](const auto& a, const auto& b) { return IndexKeyBelow(a.first, b.first); });
  std::string lines;
  int count = 0;
  for (const auto& [key, r] : matches) {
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
