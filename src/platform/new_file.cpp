// Files rewritten whole: written beside the old file and renamed over it
// only once complete, and the leftovers of a rewriting that was stopped.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_access.h"

namespace tellara::platform {
namespace {

using detail::Calls;
using detail::Locate;
using detail::Located;
using detail::WriteAll;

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

}  // namespace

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

}  // namespace tellara::platform
