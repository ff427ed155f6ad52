// The files of the TELLARA directory. Names are looked up without regard to
// case (a name exists when some directory entry upper-cases to it); system
// errors become the program's failure numbers and are thrown as `Failure`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tellara::platform {

// The failure number for a system error number (ENOENT 53, ENOSPC 61, ...).
int FailureNumberForErrno(int err);
// Throws the failure for the system error `err`.
[[noreturn]] void ThrowSystemFailure(int err, const std::string& what, int location = 0);

// The entry of the TELLARA directory whose name, upper-cased, equals `name`
// upper-cased; an entry spelt exactly like `name` is preferred.
std::optional<std::string> FindFile(const std::string& name);
bool FileExists(const std::string& name);
// The path used to open `name`: the entry found, or the name as given (for
// creating it).
std::string PathFor(const std::string& name);

// The TELLARA directory as an absolute path, to tell the user where the
// program works; the name as given when it cannot be resolved.
std::string DirectoryPath();

// The whole contents of a file; throws when it cannot be read.
std::string ReadWholeFile(const std::string& name);
// Writes `bytes` beside the old file, flushes it to disk and renames it over
// the old one, so that a crash leaves either the old or the new file.
void ReplaceFile(const std::string& name, const std::string& bytes);
// A file written from its start to its end and put in place only when it is
// complete: the bytes go into a new file beside `name`, which Commit renames
// over `name` (replacing a file of that name). A file never committed, as when
// a failure leaves its writer, is removed and an old file is left as it was.
class NewFile {
 public:
  // Creates the new file; throws a failure when it cannot.
  explicit NewFile(const std::string& name);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Writes `bytes` at the end, in one write where the system allows.
  void Append(const std::string& bytes);
  // Closes the file and renames it over `name`; `durable` flushes the file
  // and the rename to the disk first.
  void Commit(bool durable = false);

 private:
  void Discard();
  int fd_ = -1;
  std::string path_;  // where the file is to be
  std::string temp_;  // where it is written
};

// Removes the file if it exists.
void DeleteFile(const std::string& name);
// Length in bytes, 0 when missing.
std::uint64_t FileLength(const std::string& name);
// The TELLARA directory as the system names it (an absolute path), in code
// page 437; characters the code page lacks show as "?".
std::string DirectoryText();

// A file of fixed-length records numbered from 1. Closed by its destructor.
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();

  // Opens (creating it when `create` is true and it is missing) for reading
  // and writing; throws a failure when it cannot.
  void Open(const std::string& name, int recordLength, bool create);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // Record n (from 1); fewer bytes (or none) past the end of the file.
  std::string Read(long n) const { return ReadRange(n, 1); }
  // Records n to n + count - 1 in one read; fewer bytes past the end.
  std::string ReadRange(long n, long count) const;
  // Writes record n in one write; past the end extends the file.
  void Write(long n, const std::string& bytes);
  std::uint64_t Length() const;
  long RecordCount() const { return static_cast<long>(Length() / recordLength_); }

 private:
  int fd_ = -1;
  int recordLength_ = 1;
  std::string name_;
};

}  // namespace tellara::platform
