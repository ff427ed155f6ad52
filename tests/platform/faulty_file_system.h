// A files backend for tests that counts the calls that change files (write,
// fsync, rename, truncate) and, at the Nth, either fails it as a full or
// faulty disk would or ends the process on the spot, as a crash or a power
// cut would. Every other call goes to the system.
#pragma once

#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace tellara::testing {

class FaultyFileSystem : public platform::FileSystem {
 public:
  enum class Fault {
    kFail,        // the call fails: a write after writing half its bytes (ENOSPC),
                  // a flush, rename or truncation without doing anything (EIO)
    kEndProcess,  // the process ends before the call does anything
  };
  // The exit status of a process ended by a kEndProcess fault.
  static constexpr int kEndedStatus = 86;

  // Faults the `faultAt`th call (from 1); 0 never faults and only counts.
  FaultyFileSystem(int faultAt, Fault fault) : faultAt_(faultAt), fault_(fault) {}

  ssize_t Write(int fd, const char* bytes, size_t size, std::uint64_t at) override {
    if (!Hit()) return FileSystem::Write(fd, bytes, size, at);
    if (size > 1) FileSystem::Write(fd, bytes, size / 2, at);
    errno = ENOSPC;
    return -1;
  }
  int Sync(int fd) override { return Hit() ? Failed() : FileSystem::Sync(fd); }
  int Rename(const std::string& from, const std::string& to) override {
    return Hit() ? Failed() : FileSystem::Rename(from, to);
  }
  int Truncate(int fd, std::uint64_t length) override {
    return Hit() ? Failed() : FileSystem::Truncate(fd, length);
  }

  int calls = 0;     // calls seen so far
  bool hit = false;  // whether the fault has happened

 private:
  bool Hit() {
    if (++calls != faultAt_) return false;
    hit = true;
    if (fault_ == Fault::kEndProcess) ::_exit(kEndedStatus);
    return true;
  }
  static int Failed() {
    errno = EIO;
    return -1;
  }
  int faultAt_;
  Fault fault_;
};

}  // namespace tellara::testing
