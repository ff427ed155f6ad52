// The program's hold on a directory: an exclusive write lock on a lock file
// there that only its owner may open for writing, let go of by the system
// when the process ends; and the test that a directory is the user's alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace tellara::platform {
namespace {

// `text` as one word for the shell, in single quotes.
std::string ShellWord(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `directory` as an absolute path, to tell the user; as given when it
// cannot be resolved.
std::string AbsolutePath(const std::string& directory) {
  char* resolved = ::realpath(directory.c_str(), nullptr);
  const std::string path = resolved != nullptr ? resolved : directory;
  std::free(resolved);
  return path;
}

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// A lock file that is not one the program can hold safely.
[[noreturn]] void RefuseLockFile(const std::string& path, const std::string& why) {
  throw Failure{Failure::kPathFileAccess, 0,
                "TELLARA's lock file " + path + " " + why + "; TELLARA left it alone: remove it"};
}

}  // namespace

std::optional<std::string> DirectoryRefusal(const std::string& directory, uid_t user) {
  struct stat st {};
  if (::stat((directory.empty() ? "." : directory).c_str(), &st) != 0) {
    ThrowSystemFailure(errno, "the TELLARA directory");
  }
  const std::string path = AbsolutePath(directory.empty() ? "." : directory);
  if (st.st_uid != user) {
    return "the TELLARA directory " + path + " belongs to another user (uid " +
           std::to_string(st.st_uid) +
           "), who could put links to your files in it; TELLARA works only in a directory of "
           "your own: choose one with TELLARA_DIR";
  }
  const mode_t others = st.st_mode & (S_IWGRP | S_IWOTH);
  if (others != 0) {
    const char* who = others == S_IWGRP   ? "its group"
                      : others == S_IWOTH ? "others"
                                          : "its group and others";
    return "the TELLARA directory " + path + " may be written by " + who + " (permissions " +
           ModeText(st.st_mode) +
           "), who could put links to your files in it or hold its lock; make it yours alone "
           "with: chmod 700 " +
           ShellWord(path);
  }
  return std::nullopt;
}

bool DirectoryLock::Take(const std::string& directory, const std::string& lockName) {
  Release();
  const std::string path = (directory.empty() ? "." : directory) + "/" + lockName;
  // Never through a link, never waiting (a FIFO in its place), made when
  // missing for its owner alone.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) RefuseLockFile(path, "is a link");
    if (err == EISDIR) RefuseLockFile(path, "is not a regular file");
    throw Failure{FailureNumberForErrno(err), 0,
                  "TELLARA cannot make or open its lock file " + path + " (" + std::strerror(err) +
                      "): the directory must be yours, and writable by you"};
  }
  struct stat st {};
  const bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    RefuseLockFile(path, !stated || !S_ISREG(st.st_mode) ? "is not a regular file"
                                                         : "belongs to another user");
  }
  // A lock file made readable by others (by hand, say: the program makes it
  // 0600) becomes the owner's alone again.
  if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // A lock of the open file itself, not of the process: another opening of
  // the file, in this process or another, cannot take it, and closing some
  // other descriptor of the file does not let go of it.
#ifdef F_OFD_SETLK
  const int locked = ::fcntl(fd, F_OFD_SETLK, &lock);
#else
  const int locked = ::fcntl(fd, F_SETLK, &lock);
#endif
  if (locked != 0) {
    const int err = errno;
    ::close(fd);
    return err != EAGAIN && err != EACCES;
  }
  fd_ = fd;
  return true;
}

void DirectoryLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tellara::platform
