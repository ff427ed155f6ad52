// The key decoder on any key the terminal library may report: nothing, an
// ordinary key of one byte other than zero, or a zero byte and a scan code.
// The input is a flag byte, four bytes of the value, then the key's name.
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "platform/key_decoder.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  platform::TerminalKey key;
  key.isKeyCode = (data[0] & 1) != 0;
  std::memcpy(&key.value, data + 1, 4);
  key.name = fuzzing::Bytes(data + 5, size - 5);
  const auto decoded = platform::DecodeKey(key);
  if (!decoded) return 0;
  const bool ordinary = decoded->size() == 1 && (*decoded)[0] != '\0';
  const bool extended = decoded->size() == 2 && (*decoded)[0] == '\0' && (*decoded)[1] != '\0';
  if (!ordinary && !extended) std::abort();
  return 0;
}
