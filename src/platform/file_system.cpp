// The calls that change files: the system's own, and the one a test
// installs in their place; and the loop that writes a whole buffer with them.
#include "platform/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_access.h"

namespace tellara::platform {
namespace {

// The system's own calls, used when no other FileSystem is installed.
FileSystem gSystemCalls;

}  // namespace

namespace detail {

FileSystem& Calls() {
  return current.fileSystem != nullptr ? *current.fileSystem : gSystemCalls;
}

bool WriteAll(int fd, const char* bytes, size_t size, std::uint64_t at) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = Calls().Write(fd, bytes + done, size - done, at + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace detail

ssize_t FileSystem::Write(int fd, const char* bytes, size_t size, std::uint64_t at) {
  return ::pwrite(fd, bytes, size, static_cast<off_t>(at));
}

int FileSystem::Sync(int fd) {
  return ::fsync(fd);
}

int FileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int FileSystem::Truncate(int fd, std::uint64_t length) {
  return ::ftruncate(fd, static_cast<off_t>(length));
}

}  // namespace tellara::platform
