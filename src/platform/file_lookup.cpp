// The files of the TELLARA directory found by name whatever its case, read
// whole or in part, looked at and deleted; and the failures that system
// errors become.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/cp437.h"
#include "platform/file_access.h"

namespace tellara::platform {

// The program-wide values platform/files.h declares.
std::string permissionsModel;

namespace {

using detail::Locate;
using detail::Located;
using detail::OpenRegular;

std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string DirectoryName() {
  return current.directory.empty() ? "." : current.directory;
}

std::string Join(const std::string& name) {
  const std::string& dir = current.directory;
  if (dir.empty() || dir == ".") return name;
  return dir + "/" + name;
}

// A name with a folder in it: a path of the user's, used as it is.
bool IsPath(const std::string& name) {
  return name.find('/') != std::string::npos;
}

// Where the entry `entry` (as FindFile gives it) is opened.
std::string EntryPath(const std::string& entry) {
  return IsPath(entry) ? entry : Join(entry);
}

// What a name that is no regular file is instead, for the refusal.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

[[noreturn]] void ThrowNotRegular(const std::string& name, mode_t mode) {
  throw Failure{Failure::kPathFileAccess, 0,
                name + " is not a regular file but " + KindOf(mode) + "; TELLARA left it alone"};
}

std::string ByteCount(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

[[noreturn]] void ThrowTooLarge(const std::string& name, std::uint64_t limit) {
  throw Failure{Failure::kPathFileAccess, 0,
                name + " is larger than such a file can be (at most " + ByteCount(limit) +
                    " bytes); TELLARA left it alone"};
}

// Up to `most` bytes of the open file `fd` from its start, read straight
// into the text: room for what the file holds and a byte more (which tells
// a file that grew), more only when it did.
std::string ReadUpTo(int fd, const std::string& name, std::uint64_t most) {
  struct stat st {};
  const std::uint64_t size =
      ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  std::string out;
  out.resize(static_cast<size_t>(std::min<std::uint64_t>(most, size + 1)));
  size_t filled = 0;
  while (filled < most) {
    if (filled == out.size()) {
      out.resize(static_cast<size_t>(std::min<std::uint64_t>(most, out.size() * 2 + 4096)));
    }
    const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ThrowSystemFailure(err, name);
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(filled);
  return out;
}

// The device and inode of the file `path` leads to; nothing when there is none.
std::optional<std::pair<dev_t, ino_t>> Identity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::make_pair(st.st_dev, st.st_ino);
}

// Opens an existing regular file for reading.
int OpenToRead(const std::string& name) {
  const Located file = Locate(name);
  if (!file.exists) ThrowSystemFailure(ENOENT, name);
  return OpenRegular(name, file, O_RDONLY);
}

}  // namespace

namespace detail {

mode_t NewFileMode() {
  struct stat st {};
  if (permissionsModel.empty() || ::stat(PathFor(permissionsModel).c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode)) {
    return 0600;
  }
  return st.st_mode & 0666;
}

Located Locate(const std::string& name) {
  const auto found = FindFile(name);
  if (!found) return {EntryPath(name), false, NewFileMode()};
  Located file{EntryPath(*found), true};
  struct stat st {};
  if (::stat(file.path.c_str(), &st) != 0) {
    const int err = errno;
    struct stat link {};
    if (err == ENOENT && ::lstat(file.path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      throw Failure{Failure::kFileNotFound, 0,
                    name + " is a link to a file that is not there; TELLARA left it alone"};
    }
    ThrowSystemFailure(err, name);
  }
  if (!S_ISREG(st.st_mode)) ThrowNotRegular(name, st.st_mode);
  file.mode = st.st_mode & 07777;
  file.size = static_cast<std::uint64_t>(st.st_size);
  return file;
}

int OpenRegular(const std::string& name, const Located& file, int flags) {
  const int fd = ::open(file.path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, file.mode);
  if (fd < 0) {
    const int err = errno;
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    if (writes && file.exists && (err == EACCES || err == EPERM || err == EROFS)) {
      throw Failure{FailureNumberForErrno(err), 0,
                    name + " is read-only (" + std::strerror(err) +
                        "); TELLARA left it alone: make it writable to work on it"};
    }
    ThrowSystemFailure(err, name);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    ThrowSystemFailure(err, name);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowNotRegular(name, st.st_mode);
  }
  return fd;
}

}  // namespace detail

int FailureNumberForErrno(int err) {
  switch (err) {
    case ENOENT:
      return Failure::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Failure::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return Failure::kPermissionDenied;
    case ENOTDIR:
      return Failure::kPathNotFound;
    case EISDIR:
      return Failure::kPathFileAccess;
    case EIO:
      return Failure::kIoError;
    case EMFILE:
    case ENFILE:
      return Failure::kTooManyFiles;
    case ENAMETOOLONG:
      return Failure::kBadFileName;
    case EEXIST:
      return Failure::kFileExists;
    case ENOMEM:
      return Failure::kOutOfMemory;
    case EBADF:
      return Failure::kBadFileNumber;
    case ENXIO:
    case ENODEV:
      return Failure::kDeviceUnavailable;
    case EBUSY:
      return Failure::kFileInUse;
    default:
      return Failure::kPathFileAccess;
  }
}

void ThrowSystemFailure(int err, const std::string& what, int location) {
  throw Failure{FailureNumberForErrno(err), location, what + ": " + std::strerror(err)};
}

std::optional<std::string> FindFile(const std::string& name) {
  if (IsPath(name)) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 ? std::optional<std::string>(name) : std::nullopt;
  }
  // An entry of exactly this name wins over other spellings: where there
  // is one, a look-up of the name answers without reading the directory.
  struct stat st {};
  if (::lstat(Join(name).c_str(), &st) == 0) return name;
  DIR* dir = opendir(DirectoryName().c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  const std::string wanted = Upper(name);
  while (dirent* entry = readdir(dir)) {
    std::string entryName = entry->d_name;
    if (Upper(entryName) != wanted) continue;
    if (entryName == name) {  // an exact match wins over other spellings
      found = entryName;
      break;
    }
    if (!found) found = entryName;
  }
  closedir(dir);
  return found;
}

bool FileExists(const std::string& name) {
  return FindFile(name).has_value();
}

std::string PathFor(const std::string& name) {
  return EntryPath(FindFile(name).value_or(name));
}

std::string DirectoryPath() {
  const std::string dirName = DirectoryName();
  char* resolved = ::realpath(dirName.c_str(), nullptr);
  const std::string path = resolved != nullptr ? resolved : dirName;
  std::free(resolved);
  return path;
}

std::string ReadWholeFile(const std::string& name, std::uint64_t limit) {
  if (Locate(name).size > limit) ThrowTooLarge(name, limit);
  // A file that grows while it is read is cut off just past the limit.
  std::string out = ReadUpTo(OpenToRead(name), name, limit + 1);
  if (out.size() > limit) ThrowTooLarge(name, limit);
  return out;
}

std::string ReadFileStart(const std::string& name, std::uint64_t size) {
  return ReadUpTo(OpenToRead(name), name, size);
}

void DeleteFile(const std::string& name) {
  auto found = FindFile(name);
  if (!found) return;
  const std::string path = EntryPath(*found);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowSystemFailure(errno, name);
}

std::uint64_t FileLength(const std::string& name) {
  return Locate(name).size;
}

bool SameFile(const std::string& name, const std::string& other) {
  const char* const names[] = {other.c_str()};
  return SameFileAsOneOf(name, names).has_value();
}

std::optional<std::string> SameFileAsOneOf(const std::string& name,
                                           std::span<const char* const> names) {
  const auto file = Identity(PathFor(name));
  if (!file) return std::nullopt;
  for (const char* other : names) {
    if (Identity(PathFor(other)) == file) return other;
  }
  return std::nullopt;
}

std::optional<std::string> DirectoryOfFile(const std::string& name) {
  char* resolved = ::realpath(PathFor(name).c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  const std::string path = resolved;
  std::free(resolved);
  const size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DirectoryText() {
  return Utf8ToCp437(DirectoryPath());
}

}  // namespace tellara::platform
