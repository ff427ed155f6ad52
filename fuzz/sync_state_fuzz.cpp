// zeb.syn read from any bytes: a state or nothing, and a state read gives
// back the same state once written and read again.
#include <cstdlib>

#include "exchange/sync_state.h"
#include "fuzz_support.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<SyncState> state = ParseSyncState(fuzzing::Bytes(data, size));
  if (!state) return 0;
  for (const SyncedContact& c : state->contacts) {
    if (c.record.bytes.size() != static_cast<size_t>(kRecordLength)) std::abort();
    if (c.before && c.before->bytes.size() != static_cast<size_t>(kRecordLength)) std::abort();
  }
  if (ParseSyncState(SyncStateText(*state)) != state) std::abort();
  return 0;
}
