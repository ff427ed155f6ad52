#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace tellara::platform {
namespace {

// The system's own calls, used when no other FileSystem is installed.
FileSystem gSystemCalls;

FileSystem& Calls() {
  return current.fileSystem != nullptr ? *current.fileSystem : gSystemCalls;
}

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

// A file of the directory as the program may use it.
struct Located {
  std::string path;  // the directory entry, or the name to create
  bool exists = false;
  mode_t mode = 0644;  // the permissions of the file, or those of a new one
  std::uint64_t size = 0;
};

// Finds `name` and makes sure that it is a regular file once links are
// followed. Nothing is opened, so that nothing can wait.
Located Locate(const std::string& name) {
  const auto found = FindFile(name);
  if (!found) return {EntryPath(name), false};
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

// Opens a located file without waiting (a FIFO put in its place since would
// hold the open) and checks once more, on what was opened, that it is a
// regular file.
int OpenRegular(const std::string& name, const Located& file, int flags) {
  const int fd = ::open(file.path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) ThrowSystemFailure(errno, name);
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

// The file a rewriting of `file` replaces: the file itself, or the one its
// links lead to.
std::string TargetOf(const std::string& name, const Located& file) {
  if (!file.exists) return file.path;
  char* resolved = ::realpath(file.path.c_str(), nullptr);
  if (resolved == nullptr) ThrowSystemFailure(errno, name);
  std::string target = resolved;
  std::free(resolved);
  return target;
}

std::string NewFilePathFor(const std::string& target) {
  return target + ".new";
}

// Writes all of `bytes` at `at`; false (errno set) when a write fails.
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

// Up to `most` bytes of the open file `fd` from its start.
std::string ReadUpTo(int fd, const std::string& name, std::uint64_t most) {
  std::string out;
  char buf[65536];
  while (out.size() < most) {
    const ssize_t n = ::read(
        fd, buf, static_cast<size_t>(std::min<std::uint64_t>(sizeof buf, most - out.size())));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ThrowSystemFailure(err, name);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// Opens an existing regular file for reading.
int OpenToRead(const std::string& name) {
  const Located file = Locate(name);
  if (!file.exists) ThrowSystemFailure(ENOENT, name);
  return OpenRegular(name, file, O_RDONLY);
}

}  // namespace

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

void ReplaceFile(const std::string& name, const std::string& bytes) {
  NewFile file(name);
  file.Append(bytes);
  file.Commit(true);
}

NewFile::NewFile(const std::string& name) : name_(name) {
  const Located file = Locate(name);
  target_ = TargetOf(name, file);
  temp_ = NewFilePathFor(target_);
  // A new file of an earlier, interrupted rewriting is only in the way.
  ::unlink(temp_.c_str());
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, file.mode);
  if (fd_ < 0) ThrowSystemFailure(errno, name_);
  // The new file keeps the old one's permissions, whatever the umask.
  if (file.exists) ::fchmod(fd_, file.mode);
}

NewFile::~NewFile() {
  Discard();
}

void NewFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
}

void NewFile::Append(const std::string& bytes) {
  if (!WriteAll(fd_, bytes.data(), bytes.size(), written_)) {
    const int err = errno;
    Discard();
    ThrowSystemFailure(err, name_);
  }
  written_ += bytes.size();
}

void NewFile::Commit(bool durable) {
  if (durable && Calls().Sync(fd_) != 0) {
    const int err = errno;
    Discard();
    ThrowSystemFailure(err, name_);
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0 || Calls().Rename(temp_, target_) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    ThrowSystemFailure(err, name_);
  }
  if (!durable) return;
  // Make the rename itself durable. The file is in place already, so a
  // directory that cannot be flushed changes nothing for the program.
  const size_t slash = target_.rfind('/');
  const std::string dirName = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
  const int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    Calls().Sync(dfd);
    ::close(dfd);
  }
}

void RemoveLeftoverNewFile(const std::string& name) {
  std::string target;
  try {
    const Located file = Locate(name);
    target = TargetOf(name, file);
  } catch (const Failure&) {
    return;  // no file the program could have been rewriting
  }
  const std::string temp = NewFilePathFor(target);
  struct stat st {};
  if (::lstat(temp.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
    ::unlink(temp.c_str());
  }
}

void DeleteFile(const std::string& name) {
  auto found = FindFile(name);
  if (!found) return;
  const std::string path = Join(*found);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowSystemFailure(errno, name);
}

std::uint64_t FileLength(const std::string& name) {
  return Locate(name).size;
}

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

bool SameFile(const std::string& name, const std::string& other) {
  struct stat a {};
  struct stat b {};
  return ::stat(PathFor(name).c_str(), &a) == 0 && ::stat(PathFor(other).c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string DirectoryText() {
  return Utf8ToCp437(DirectoryPath());
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_), recordLength_(other.recordLength_), name_(std::move(other.name_)) {
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    recordLength_ = other.recordLength_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

RecordFile::~RecordFile() {
  Close();
}

void RecordFile::Open(const std::string& name, int recordLength, bool create) {
  Close();
  const Located file = Locate(name);
  if (!file.exists && !create) ThrowSystemFailure(ENOENT, name);
  name_ = name;
  recordLength_ = recordLength;
  fd_ = OpenRegular(name, file, O_RDWR | (file.exists ? 0 : O_CREAT | O_EXCL));
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string RecordFile::ReadAt(std::uint64_t at, size_t size) const {
  std::string out(size, '\0');
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(at + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowSystemFailure(errno, name_);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  out.resize(done);
  return out;
}

std::string RecordFile::ReadRange(long n, long count) const {
  return ReadAt(static_cast<std::uint64_t>(n - 1) * recordLength_,
                static_cast<size_t>(recordLength_) * static_cast<size_t>(count));
}

void RecordFile::Write(long n, const std::string& bytes) {
  if (n < 1) throw Failure{Failure::kBadRecordNumber, 0, name_ + ": bad record number"};
  const std::uint64_t at = static_cast<std::uint64_t>(n - 1) * recordLength_;
  const std::uint64_t oldLength = Length();
  // What the write covers of the file as it is, to be put back should it fail.
  const std::string old =
      at < oldLength
          ? ReadAt(at, static_cast<size_t>(std::min<std::uint64_t>(bytes.size(), oldLength - at)))
          : std::string();
  if (WriteAll(fd_, bytes.data(), bytes.size(), at)) return;
  const int err = errno;
  WriteAll(fd_, old.data(), old.size(), at);
  if (at + bytes.size() > oldLength) Calls().Truncate(fd_, oldLength);
  ThrowSystemFailure(err, name_);
}

std::uint64_t RecordFile::Length() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ThrowSystemFailure(errno, name_);
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tellara::platform
