// The start-up scan on any zeb.uid beside a data file of a few contacts: it
// never refuses to start for it, gives every record a UID of its own that
// can stand in a card, and a second start gives the same UIDs.
#include <cstdlib>
#include <set>

#include "data/contact_uids.h"
#include "data/data_file.h"
#include "data/record.h"
#include "fuzz_support.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::HeadlessPlatform hp;
  auto& dir = fuzzing::Directory();
  dir.Begin(hp, {"zeb.dat", "zeb.bak", "zeb.uid"});
  std::string file;
  for (const char* name : {"Lee", "Stone", "Lee", "Moss"}) {
    ContactRecord r;
    r.Set(Field::lastName, name);
    r.Set(Field::firstMiddle, "Ann");
    file += r.bytes;
  }
  dir.Write("zeb.dat", file);
  dir.Write("zeb.uid", fuzzing::Bytes(data, size));
  ScanDataFile();
  if (ContactUids().size() != static_cast<size_t>(recordCount) || recordCount != 4) std::abort();
  std::set<std::string> uids;
  for (const ContactUid& entry : ContactUids()) {
    if (!IsUsableUid(entry.uid) || !uids.insert(entry.uid).second) std::abort();
  }
  const std::vector<ContactUid> first = ContactUids();
  ScanDataFile();
  if (ContactUids() != first) std::abort();
  return 0;
}
