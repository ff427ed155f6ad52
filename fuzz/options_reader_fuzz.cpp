// The options reader on any bytes: it loads them or refuses them with a
// failure, and a file it loaded, saved again, loads again to the same file.
#include <cstdlib>

#include "core/options_file.h"
#include "fuzz_support.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::HeadlessPlatform hp;
  fuzzing::Directory().Begin(hp, {});
  try {
    LoadOptionsFrom(fuzzing::Bytes(data, size));
  } catch (const Failure&) {
    return 0;
  }
  const std::string saved = OptionsFileText();
  LoadOptionsFrom(saved);  // a failure here ends the run: a saved file must load
  if (OptionsFileText() != saved) std::abort();
  return 0;
}
