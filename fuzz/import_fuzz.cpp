// Import on any bytes: it reads contacts or says why it cannot, and every
// contact it reads is a whole live record that goes out as a vCard and as
// CSV and comes back the same, with nothing to report.
#include <cstdlib>

#include "exchange/csv_contacts.h"
#include "exchange/exchange.h"
#include "exchange/vcard_contacts.h"
#include "fuzz_support.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The headless clock says what "later than today" is for the dates.
  static platform::HeadlessPlatform hp;
  static const bool installed = (fuzzing::Directory().Begin(hp, {}), true);
  (void)installed;
  const ContactsRead read = ReadContacts(fuzzing::Bytes(data, size));
  if (!read.problem.empty() && !read.contacts.empty()) std::abort();
  std::vector<ContactRecord> records;
  for (const ImportedContact& contact : read.contacts) {
    if (contact.record.bytes.size() != static_cast<size_t>(kRecordLength)) std::abort();
    if (contact.record.IsDeleted()) std::abort();
    if (contact.leftOut.empty()) records.push_back(contact.record);
  }
  if (records.empty()) return 0;
  for (const std::string& file : {ContactsToVcard(records), ContactsToCsv(records)}) {
    const ContactsRead again = ReadContacts(file);
    if (!again.problem.empty() || again.contacts.size() != records.size()) std::abort();
    for (size_t i = 0; i < records.size(); ++i) {
      if (again.contacts[i].record != records[i] || !again.contacts[i].notes.empty()) std::abort();
    }
  }
  return 0;
}
