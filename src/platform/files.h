// The files of the TELLARA directory. Names are looked up without regard to
// case (a name exists when some directory entry upper-cases to it); system
// errors become the program's failure numbers and are thrown as `Failure`.
//
// Only regular files are read or written: a name that is (or links to) a
// FIFO, a device, a directory or nothing at all is refused without waiting
// and without changing anything. A file that is a symbolic link is read and
// written through the link: a rewritten file is written beside the file the
// link points to and renamed over it, so that the link stays.
//
// A name with a "/" in it is a path the user gave (a file to import, or to
// export to), used as it is from the directory the program was started in.
//
// A file the program makes takes the permissions of the data file, or is
// its owner's alone (0600) while there is none. A file rewritten whole is
// written beside it under a name no file of the user's has, "." + its name
// + ".tellara-" + six letters or digits, and renamed over it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tellara::platform {

// The file of the TELLARA directory whose permissions (its read and write
// bits) every file the program makes takes: the data file, which the
// program names here as a run begins. While it is missing, or none is
// named, a new file is its owner's alone (0600).
extern std::string permissionsModel;

// The calls that change files. Every write, flush, rename and truncation of
// the program goes through the one installed as `current.fileSystem` (this
// one, the system's own, when none is), so that a test can make any of them
// fail or end the process. Each answers as the system call of its name: -1
// with errno set when it fails.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual ssize_t Write(int fd, const char* bytes, size_t size, std::uint64_t at);  // pwrite
  virtual int Sync(int fd);                                                         // fsync
  virtual int Rename(const std::string& from, const std::string& to);               // rename
  virtual int Truncate(int fd, std::uint64_t length);                               // ftruncate
};

// The failure number for a system error number (ENOENT 53, ENOSPC 61, ...).
int FailureNumberForErrno(int err);
// Throws the failure for the system error `err`.
[[noreturn]] void ThrowSystemFailure(int err, const std::string& what, int location = 0);

// The entry of the TELLARA directory whose name, upper-cased, equals `name`
// upper-cased; an entry spelt exactly like `name` is preferred. A path is
// its own entry when there is a file (or a link) there.
std::optional<std::string> FindFile(const std::string& name);
// Whether the directory has an entry of that name (which may still be no
// file the program can use: see the functions that open it).
bool FileExists(const std::string& name);
// The path used to open `name`: the entry found, or the name as given (for
// creating it).
std::string PathFor(const std::string& name);

// The TELLARA directory as an absolute path, to tell the user where the
// program works; the name as given when it cannot be resolved.
std::string DirectoryPath();

// The whole contents of a file of at most `limit` bytes; a larger one is
// refused with failure 75, as is one that is not a regular file.
std::string ReadWholeFile(const std::string& name, std::uint64_t limit);
// The first `size` bytes of a file (fewer when it is shorter), however long
// the file is.
std::string ReadFileStart(const std::string& name, std::uint64_t size);
// Writes `bytes` beside the old file, flushes it to disk and renames it over
// the old one, so that a crash leaves either the old or the new file.
void ReplaceFile(const std::string& name, const std::string& bytes);
// A file written from its start to its end and put in place only when it is
// complete: the bytes go into a new file beside `name` (beside the file it
// links to, when it is a link), which Commit renames over it. A file never
// committed, as when a failure leaves its writer, is removed and an old file
// is left as it was. Failures name `name`, never the new file.
//
// `notOver` names files of the TELLARA directory that this one may never
// replace: when `name` is one of them on the disk (a link to one, or another
// name of it), it is refused when it is created and again just before it is
// put in place, so that a link put there in the meantime cannot win either.
class NewFile {
 public:
  // What a new file does with what an earlier rewriting of the same file
  // left when it was stopped halfway: removes it, or leaves that to its
  // caller, who has removed every leftover of the folder already.
  enum class Leftovers { remove, removedAlready };
  // Creates the new file; throws a failure when it cannot.
  explicit NewFile(const std::string& name, std::span<const char* const> notOver = {},
                   Leftovers leftovers = Leftovers::remove);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Writes `bytes` at the end, in one write where the system allows.
  void Append(const std::string& bytes);
  // Closes the file and renames it over `name`; `durable` flushes the file
  // and the rename to the disk first.
  void Commit(bool durable = false);
  // Commit's steps, for a writer of many files that flushes them all before
  // it puts the first in place: the bytes sent on their way to the disk
  // (a hint, which returns at once), flushed, then the file closed and
  // renamed into place (its folder not flushed).
  void StartWriting();
  void Flush();
  void PutInPlace();
  // Where the file is put in place.
  const std::string& Target() const { return target_; }

 private:
  void Discard();
  // Throws the refusal when the file to be replaced is one of `notOver_`.
  void RefuseFileNotToReplace() const;
  int fd_ = -1;
  std::uint64_t written_ = 0;
  std::string name_;    // the program's name for the file, for failures
  std::string target_;  // where the file is to be
  std::string temp_;    // where it is written
  std::vector<std::string> notOver_;
};
// Writes each file of `files` (its name and bytes) as ReplaceFile writes
// one, with one flush for them all: each is written beside its place, then
// all are flushed to the disk, then each is renamed into place, and at the
// end each folder is flushed once. A stop at any point leaves each file the
// old one or the new one; after a failure no later file is put in place.
// The caller has removed the leftovers of earlier rewritings from the
// folders (RemoveTemporaryFilesIn). No file becomes one of `notOver`.
void ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files,
                  std::span<const char* const> notOver = {});
// Removes what rewritings stopped between creating the new file and
// renaming it left behind: for each of the program's own files `names`, the
// new file beside the file the name leads to, as this version names it and
// as earlier ones did (the name with ".new" added); and every new file of
// this version in the TELLARA directory (reports and exports as well as the
// program's own files). Each folder is read once. Only while no other copy
// of the program works there, that is with the directory's lock held.
void RemoveLeftoversAndTemporaryFiles(std::span<const char* const> names);
// The same in another folder of the user's (a folder of card files the
// program keeps in step), under the same condition for that folder.
void RemoveTemporaryFilesIn(const std::string& folder);
// Removes the file if it exists.
void DeleteFile(const std::string& name);
// Makes the renames and removals in a folder durable. They are done
// already, so a folder that cannot be flushed changes nothing for the
// program.
void FlushFolder(const std::string& folder);
// Whether `name` and `other` are one file on the disk (one a link to the
// other, or two names of it); false when either is not there.
bool SameFile(const std::string& name, const std::string& other);
// The first of `names` (files of the TELLARA directory) that `name` is on
// the disk: the same file by device and inode, whatever the names and links
// in between; nothing when it is none of them, or is not there.
std::optional<std::string> SameFileAsOneOf(const std::string& name,
                                           std::span<const char* const> names);
// The directory, as an absolute path, that holds the file `name` leads to
// once every link is followed; nothing when there is no such file.
std::optional<std::string> DirectoryOfFile(const std::string& name);
// Length in bytes, 0 when missing; a name that is no regular file is refused.
std::uint64_t FileLength(const std::string& name);
// DirectoryPath in code page 437, for the screen; characters the code page
// lacks show as their closest letter without accent, or "?".
std::string DirectoryText();

// A folder of the user's other than the TELLARA directory (the folder of
// card files a sync keeps in step), named by a path used as it is.
// Whether `path` is a folder (or a link to one).
bool IsFolder(const std::string& path);
// The names of the entries of the folder, "." and ".." left out, in
// byte order; a path that is no folder, or one that cannot be read, is a
// failure.
std::vector<std::string> FolderEntries(const std::string& path);
// A file of a folder, read whole.
struct FolderFile {
  std::string name;
  std::string bytes;
  std::string problem;  // why it could not be read; empty when it was
};
// The files of the folder whose names pass `wanted`, each read whole, in
// the order of their names. A name that is no regular file once links are
// followed (a FIFO, a link to nothing), a file larger than `limit` bytes
// and one that cannot be read come with their problem and without bytes.
// A folder that cannot be read is a failure.
std::vector<FolderFile> ReadFolderFiles(const std::string& folder,
                                        const std::function<bool(std::string_view)>& wanted,
                                        std::uint64_t limit);

// Why the program may not work in `directory` for the user `user`, or
// nothing when it may: the directory must belong to that user, and neither
// its group nor others may write in it, since anyone who may could put
// links to the user's files in the place of the program's own.
std::optional<std::string> DirectoryRefusal(const std::string& directory, uid_t user);

// One copy of the program's hold on a directory: an exclusive write lock on
// its lock file, made there when missing as its owner's alone (0600). Only
// the owner of the file can open it for writing, and a write lock needs
// that, so a user who can read the directory but not write it can never
// take the lock. The system lets go of it when the process ends, however it
// ends, so that a crash never leaves a stale lock. A file system that keeps
// no locks lets every copy in.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock() { Release(); }

  // Takes `directory` by its lock file `lockName` (letting go of one taken
  // before); false when another process, or another DirectoryLock, holds
  // it. Throws a failure when the lock file cannot be made or opened, or is
  // a link, no regular file, or another user's.
  bool Take(const std::string& directory, const std::string& lockName);
  void Release();

 private:
  int fd_ = -1;
};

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
  // Writes record n in one write; past the end extends the file. A write
  // that fails, or stops short, puts back what the file held before (its
  // length and the bytes it overwrote) before the failure is thrown, so
  // that the file is never left with part of a record.
  void Write(long n, const std::string& bytes);
  std::uint64_t Length() const;
  long RecordCount() const { return static_cast<long>(Length() / recordLength_); }

 private:
  std::string ReadAt(std::uint64_t at, size_t size) const;
  int fd_ = -1;
  int recordLength_ = 1;
  std::string name_;
};

}  // namespace tellara::platform
