// The program's hold on its directory: an exclusive lock on the directory
// itself, let go of by the system when the process ends.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tellara::platform {

bool DirectoryLock::Take(const std::string& directory) {
  Release();
  const std::string dirName = directory.empty() ? "." : directory;
  const int fd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowSystemFailure(errno, "the TELLARA directory");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err != EWOULDBLOCK;
  }
  fd_ = fd;
  return true;
}

void DirectoryLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tellara::platform
