// The help viewer on any help index and help text: it shows pages or refuses
// the files with a failure. The input is the index, a zero byte, then the
// help text; the pages are reached with the keys of the main-menu page.
#include "fuzz_support.h"
#include "platform/keys.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::HeadlessPlatform hp;
  auto& dir = fuzzing::Directory();
  dir.Begin(hp, {});
  const std::string input = fuzzing::Bytes(data, size);
  const size_t split = input.find('\0');
  dir.Write("zeb.idx", input.substr(0, split));
  dir.Write("zeb.hlp", split == std::string::npos ? "" : input.substr(split + 1));
  for (const char* key : {"p", "1", "q", "m", "h", "z"}) hp.keyboard.Push(key);
  hp.keyboard.Push(keys::Ordinary(keys::kEsc));
  helpTopic = "MAIN MENU";
  try {
    ShowHelp();
  } catch (const Failure&) {
  }
  return 0;
}
