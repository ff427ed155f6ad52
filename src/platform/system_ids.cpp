// The system's random bytes (getrandom, from the kernel's pool) and its
// clock in UTC, for the contacts' UIDs and REVs.
#include <sys/random.h>

#include <cerrno>
#include <ctime>

#include "platform/files.h"
#include "platform/platform.h"

namespace tellara::platform {
namespace {

class SystemIds : public IdSource {
 public:
  void RandomBytes(unsigned char* out, std::size_t size) override {
    while (size > 0) {
      const ssize_t got = getrandom(out, size, 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        ThrowSystemFailure(errno, "random bytes for a UID");
      }
      out += got;
      size -= static_cast<std::size_t>(got);
    }
  }
  std::int64_t UtcSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

}  // namespace

IdSource& Ids() {
  static SystemIds system;
  return current.ids != nullptr ? *current.ids : system;
}

}  // namespace tellara::platform
