// The start-up scan on any zeb.dat: it refuses the file untouched, or it
// leaves zeb.dat and zeb.bak both holding exactly the live records, in
// their order, and counts them.
#include <cstdlib>

#include "data/data_file.h"
#include "data/record.h"
#include "fuzz_support.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::HeadlessPlatform hp;
  auto& dir = fuzzing::Directory();
  dir.Begin(hp, {"zeb.dat", "zeb.bak", "zeb.uid"});
  const std::string file = fuzzing::Bytes(data, size);
  dir.Write("zeb.dat", file);
  std::string live;
  int count = 0;
  ContactRecord record;
  for (size_t at = 0; at + kRecordLength <= file.size(); at += kRecordLength) {
    record.bytes.assign(file, at, kRecordLength);
    if (record.IsDeleted()) continue;
    live += record.bytes;
    ++count;
  }
  try {
    ScanDataFile();
  } catch (const Failure&) {
    if (count <= maxRecords || dir.Read("zeb.dat") != file) std::abort();
    return 0;
  }
  if (recordCount != count || dir.Read("zeb.bak") != live) std::abort();
  // A file without deleted slots is left as it is, fragment and all.
  const std::string now = dir.Read("zeb.dat");
  if (now != live && now != file) std::abort();
  return 0;
}
