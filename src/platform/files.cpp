#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace tellara::platform {
namespace {

std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Join(const std::string& name) {
  const std::string& dir = current.directory;
  if (dir.empty() || dir == ".") return name;
  return dir + "/" + name;
}

}  // namespace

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
  const std::string dirName = current.directory.empty() ? "." : current.directory;
  DIR* dir = opendir(dirName.c_str());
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
  return Join(FindFile(name).value_or(name));
}

std::string DirectoryPath() {
  const std::string dir = current.directory.empty() ? "." : current.directory;
  char* resolved = ::realpath(dir.c_str(), nullptr);
  if (resolved == nullptr) return dir;
  std::string path = resolved;
  std::free(resolved);
  return path;
}

std::string ReadWholeFile(const std::string& name) {
  const std::string path = PathFor(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowSystemFailure(errno, path);
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ThrowSystemFailure(err, path);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void ReplaceFile(const std::string& name, const std::string& bytes) {
  NewFile file(name);
  file.Append(bytes);
  file.Commit(true);
}

NewFile::NewFile(const std::string& name) : path_(PathFor(name)), temp_(path_ + ".new") {
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) ThrowSystemFailure(errno, temp_);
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
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      Discard();
      ThrowSystemFailure(err, temp_);
    }
    done += static_cast<size_t>(n);
  }
}

void NewFile::Commit(bool durable) {
  if ((durable && ::fsync(fd_) != 0) || ::close(fd_) != 0) {
    const int err = errno;
    fd_ = -1;
    ::unlink(temp_.c_str());
    ThrowSystemFailure(err, temp_);
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    ThrowSystemFailure(err, path_);
  }
  if (!durable) return;
  // Make the rename itself durable.
  const std::string dirName = current.directory.empty() ? "." : current.directory;
  int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void DeleteFile(const std::string& name) {
  auto found = FindFile(name);
  if (!found) return;
  const std::string path = Join(*found);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowSystemFailure(errno, path);
}

std::uint64_t FileLength(const std::string& name) {
  auto found = FindFile(name);
  if (!found) return 0;
  struct stat st {};
  if (::stat(Join(*found).c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::string DirectoryText() {
  const std::string dirName = current.directory.empty() ? "." : current.directory;
  char* resolved = ::realpath(dirName.c_str(), nullptr);
  const std::string path = resolved != nullptr ? resolved : dirName;
  std::free(resolved);
  return Utf8ToCp437(path);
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
  name_ = PathFor(name);
  recordLength_ = recordLength;
  int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
  fd_ = ::open(name_.c_str(), flags, 0644);
  if (fd_ < 0) ThrowSystemFailure(errno, name_);
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string RecordFile::ReadRange(long n, long count) const {
  std::string out(static_cast<size_t>(recordLength_) * static_cast<size_t>(count), '\0');
  off_t at = static_cast<off_t>(n - 1) * recordLength_;
  size_t done = 0;
  while (done < out.size()) {
    ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, at + static_cast<off_t>(done));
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

void RecordFile::Write(long n, const std::string& bytes) {
  if (n < 1) throw Failure{Failure::kBadRecordNumber, 0, name_ + ": bad record number"};
  off_t at = static_cast<off_t>(n - 1) * recordLength_;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowSystemFailure(errno, name_);
    }
    done += static_cast<size_t>(put);
  }
}

std::uint64_t RecordFile::Length() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ThrowSystemFailure(errno, name_);
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tellara::platform
