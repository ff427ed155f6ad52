// Folders of the user's other than the TELLARA directory: whether a path is
// one, what it holds and where it is.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tellara::platform {

// Follows links, so a link to a folder counts as one. A path that cannot be examined, for whatever
// reason, gives false just as a missing one does.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FolderEntries(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) ThrowSystemFailure(errno, path);
  std::vector<std::string> names;
  // readdir returns null both at the end and on failure; errno, cleared beforehand, tells the two
  // apart.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Kept before closedir, which may change errno.
  const int err = errno;
  ::closedir(dir);
  if (err != 0) ThrowSystemFailure(err, path);
  std::sort(names.begin(), names.end());
  return names;
}

// Failing to open or list the folder throws, while trouble with one file goes into its problem
// text and the loop carries on, so each wanted name gets an entry, in sorted order.
std::vector<FolderFile> ReadFolderFiles(const std::string& folder,
                                        const std::function<bool(std::string_view)>& wanted,
                                        std::uint64_t limit) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) ThrowSystemFailure(errno, folder);
  std::vector<FolderFile> files;
  std::vector<std::string> names;
  try {
    names = FolderEntries(folder);
  } catch (const Failure&) {
    ::close(dfd);
    throw;
  }
  for (const std::string& name : names) {
    if (!wanted(name)) continue;
    FolderFile file{name, "", ""};
    const std::string path = folder + "/" + name;
    // Without waiting: a FIFO put there would hold a plain open.
    const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
      file.problem = path + ": " + std::strerror(errno);
    } else if (::fstat(fd, &st) != 0) {
      file.problem = path + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
      file.problem = path + " is not a regular file; TELLARA left it alone";
    } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
      file.problem = path + " is larger than such a file can be; TELLARA left it alone";
    } else {
      // One read for the size the file has, and one more to see its end.
      file.bytes.resize(static_cast<size_t>(st.st_size) + 1);
      size_t got = 0;
      for (;;) {
        // The buffer fills only if the file grew after fstat. A 10-byte file gets 11 bytes of
        // room: one read takes 10, the next finds the end. Were all 11 filled, the room would
        // double to 22.
        if (got == file.bytes.size()) file.bytes.resize(got * 2);
        const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          file.problem = path + ": " + std::strerror(errno);
          break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        // The size checked above may be out of date by now, so growth is held to the limit here
        // too.
        if (got > limit) {
          file.problem = path + " is larger than such a file can be; TELLARA left it alone";
          break;
        }
      }
      // Cuts off the spare room, or drops a partial read: an entry with a problem carries no
      // bytes.
      file.bytes.resize(file.problem.empty() ? got : 0);
    }
    if (fd >= 0) ::close(fd);
    files.push_back(std::move(file));
  }
  ::close(dfd);
  return files;
}

}  // namespace tellara::platform
