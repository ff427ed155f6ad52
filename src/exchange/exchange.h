// Contacts to and from other programs, from the command line and without
// the screen: export as vCard or CSV, import of vCards and TELLARA's own
// CSV into zeb.dat, and the query mail clients run to look up addresses.
#pragma once

#include <cstdint>
#include <functional>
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
// Each card carries the contact's UID and REV from zeb.uid; contacts that
// zeb.uid does not name yet get new ones, which are written to zeb.uid when
// `mayWriteUids` (the run holds the directory), so that the next export
// gives the same.
// The text goes to `toStdout` a chunk at a time when it is given, else
// into the outcome's `out`.
ExchangeOutcome ExportContacts(ExportFormat format, const std::string& file,
                               bool mayWriteUids = true,
                               const std::function<void(std::string_view)>& toStdout = {});

// The largest file import reads: far more than 1000 contacts with photos.
inline constexpr std::uint64_t kImportFileLimit = std::uint64_t{64} << 20;

// The contacts of an import file (vCard, or CSV with TELLARA's header row),
// one by one in file order: `contact` for each card or row (those that are
// no contact to store say why in their `leftOut`), `note` for each line
// skipped between them ("line 6 skipped: ..."). `more` gives the file piece
// by piece (an empty piece at its end). Returns what makes the file
// unreadable, or "": a file in which nothing is a card, one that is neither
// vCard nor TELLARA's CSV, a CSV value never closed.
std::string ForEachContact(const std::function<std::string_view()>& more,
                           const std::function<void(ImportedContact&&)>& contact,
                           const std::function<void(std::string&&)>& note);

// The same for a text held whole, all at once.
struct ContactsRead {
  std::vector<ImportedContact> contacts;
  std::vector<std::string> notes;  // the lines skipped between contacts
  std::string problem;
};
ContactsRead ReadContacts(std::string_view bytes);

// Appends the contacts of `file` to zeb.dat (the new file written beside it
// and renamed; zeb.bak is not touched), their UIDs to zeb.uid (a card's own
// UID kept), and reports each contact with what did not fit. A contact
// whose record is byte for byte one zeb.dat holds (all 47 fields as the
// record form stores them), or one imported before it from the same file,
// is not added: "already there". Nothing is written when the file cannot be
// read, when the new contacts do not all fit in maxRecords, when another
// TELLARA holds the directory, or on a dry run. The file is read piece by
// piece and each contact written as it is read.
ExchangeOutcome ImportContacts(const std::string& file, bool dryRun);

// The e-mail addresses of every record whose name, nickname, company or
// e-mail holds `text` (without regard to case): a header line, then
// "address<TAB>name<TAB>company" lines in name order; status 1 when there is none.
ExchangeOutcome QueryContacts(const std::string& text);

}  // namespace tellara
