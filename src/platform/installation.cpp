#include "platform/installation.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/file_access.h"
#include "platform/files.h"

namespace tellara::platform {
namespace {

using detail::Locate;
using detail::Located;

// The largest support file copied, far above what the program brings along.
constexpr std::uint64_t kLargestCopy = 16 << 20;

// Opens the regular file at `path` for reading; -1 when there is none.
int OpenSource(const std::string& path, struct stat* st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `size` bytes at `at`, fewer only at the end of the file.
ssize_t ReadAt(int fd, char* buf, size_t size, off_t at) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buf + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Closes both descriptors on the way out of a comparison.
struct TwoFiles {
  int a = -1;
  int b = -1;
  ~TwoFiles() {
    if (a >= 0) ::close(a);
    if (b >= 0) ::close(b);
  }
};

}  // namespace

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> HomeDirectory() {
  if (auto home = EnvironmentValue("HOME")) return home;
  const struct passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir == '\0') return std::nullopt;
  return std::string(user->pw_dir);
}

std::optional<std::string> WorkingDirectory() {
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) return std::nullopt;
  std::string path = cwd;
  std::free(cwd);
  return path;
}

std::string ResolvedPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string out = resolved;
  std::free(resolved);
  return out;
}

void MakeAndEnterDirectory(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Each missing folder from the top down; one there already is left as it is.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
      const std::string folder = path.substr(0, slash);
      if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        ThrowSystemFailure(errno, "the TELLARA directory " + path + " cannot be made");
      }
      if (slash == std::string::npos) break;
    }
  }
  if (::chdir(path.c_str()) != 0) ThrowSystemFailure(errno, "the TELLARA directory " + path);
}

std::optional<std::string> ProgramDirectory() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return std::nullopt;
  const std::string exe(buf, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return exe.substr(0, slash == 0 ? 1 : slash);
}

CopyState CompareWithCopy(const std::string& name, const std::string& from) {
  TwoFiles fds;
  struct stat source {};
  // No installed copy (a program run from where it was built, say) is
  // common, and no failure: told without an exception, which would bring
  // the unwinding tables into memory at every start.
  fds.a = OpenSource(from, &source);
  if (fds.a < 0) return CopyState::noCopy;
  Located file;
  try {
    file = Locate(name);
  } catch (const Failure&) {
    return CopyState::unusable;
  }
  if (!file.exists) return CopyState::missing;
  if (static_cast<std::uint64_t>(source.st_size) != file.size) return CopyState::different;
  fds.b = detail::OpenRegular(name, file, O_RDONLY);
  // Buffers taken from the heap, which has the room again afterwards; on
  // the stack they would stay resident for the rest of the run.
  constexpr size_t kPiece = 16384;
  const std::unique_ptr<char[]> buffers(new char[2 * kPiece]);
  char* mine = buffers.get();
  char* theirs = mine + kPiece;
  for (off_t at = 0;; at += static_cast<off_t>(kPiece)) {
    const ssize_t n = ReadAt(fds.a, theirs, kPiece, at);
    if (n < 0) ThrowSystemFailure(errno, from);
    const ssize_t m = ReadAt(fds.b, mine, kPiece, at);
    if (m < 0) ThrowSystemFailure(errno, name);
    if (n != m || std::memcmp(mine, theirs, static_cast<size_t>(n)) != 0) {
      return CopyState::different;
    }
    if (n < static_cast<ssize_t>(kPiece)) return CopyState::same;
  }
}

void CopyIntoDirectory(const std::string& name, const std::string& from) {
  const std::string bytes = ReadWholeFile(from, kLargestCopy);
  // A link in the place of the file is taken away, never written through:
  // the file is made anew in its place.
  const std::string path = PathFor(name);
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode) && ::unlink(path.c_str()) != 0) {
    ThrowSystemFailure(errno, name);
  }
  NewFile file(name);
  file.Append(bytes);
  // Not flushed to the disk: a copy lost in a crash is made again at the next start.
  file.Commit(false);
}

}  // namespace tellara::platform
