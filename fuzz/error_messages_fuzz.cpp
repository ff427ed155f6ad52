// The error handler on any zeb.err: it shows its box for a failure, with
// the file's explanation or, when the file is damaged, its own. The first
// byte of the input is the failure's number, the rest the file.
#include "app/error_handler.h"
#include "fuzz_support.h"
#include "platform/keys.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  platform::HeadlessPlatform hp;
  auto& dir = fuzzing::Directory();
  dir.Begin(hp, {});
  dir.Write("zeb.err", fuzzing::Bytes(data + 1, size - 1));
  hp.keyboard.Push(keys::Ordinary(keys::kEsc));
  try {
    HandleFailure(Failure{data[0] % 80, 2150, "fuzzing"});
  } catch (const Failure&) {
  }
  return 0;
}
