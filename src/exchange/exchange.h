// Contacts to and from other programs, from the command line and without
// the screen: export as vCard or CSV, import of vCards and TELLARA's own
// CSV into zeb.dat, and the query mail clients run to look up addresses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/imported_contact.h"

namespace tellara {

enum class ExportFormat { vcard, csv };

// What a run has to say: its exit status, what goes to standard output
// (UTF-8) and the message for standard error (empty when there is none).
struct ExchangeOutcome {
  int status = 0;
  std::string out;
  std::string error;
};

// Every live record of zeb.dat as vCard 4.0 or CSV: written to `file`
// (beside it, then renamed), or to standard output when `file` is empty.
// No file of TELLARA's own is ever written, under its name or through a link.
ExchangeOutcome ExportContacts(ExportFormat format, const std::string& file);

// The largest file import reads: far more than 1000 contacts with photos.
inline constexpr std::uint64_t kImportFileLimit = std::uint64_t{64} << 20;

// The contacts of an import file (vCard, or CSV with TELLARA's header row),
// or what makes the file unreadable ("line 12: ...").
struct ContactsRead {
  std::vector<ImportedContact> contacts;
  std::string problem;
};
ContactsRead ReadContacts(std::string_view bytes);

// Appends the contacts of `file` to zeb.dat (the new file written beside it
// and renamed; zeb.bak is not touched) and reports each contact with what
// did not fit. Nothing is written when the file cannot be read, when the
// contacts do not all fit in maxRecords, when another TELLARA holds the
// directory, or on a dry run.
ExchangeOutcome ImportContacts(const std::string& file, bool dryRun);

// The e-mail addresses of every record whose name, nickname, company or
// e-mail holds `text` (without regard to case): a header line, then
// "address<TAB>name<TAB>company" lines in name order; status 1 when there is none.
ExchangeOutcome QueryContacts(const std::string& text);

}  // namespace tellara
