// What the pieces of files.h share: the calls that change files as they
// are installed, a name of the directory located as a regular file, opening
// it without waiting, and writing a whole buffer.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace tellara::platform::detail {

// The FileSystem installed as `current.fileSystem`, or the system's own.
FileSystem& Calls();

// Writes all of `bytes` at `at`; false (errno set) when a write fails.
bool WriteAll(int fd, const char* bytes, size_t size, std::uint64_t at);

// The permissions of a file the program makes: the read and write bits of
// the data file (permissionsModel), or 0600 while there is none.
mode_t NewFileMode();

// A file of the directory as the program may use it.
struct Located {
  std::string path;  // the directory entry, or the name to create
  bool exists = false;
  mode_t mode = 0600;  // the permissions of the file, or those of a new one
  std::uint64_t size = 0;
};

// Finds `name` and makes sure that it is a regular file once links are
// followed. Nothing is opened, so that nothing can wait.
Located Locate(const std::string& name);

// Opens a located file without waiting (a FIFO put in its place since would
// hold the open) and checks once more, on what was opened, that it is a
// regular file. A file made by the open gets `file.mode`; an existing one
// that may not be written is refused as read-only when `flags` write.
int OpenRegular(const std::string& name, const Located& file, int flags);

}  // namespace tellara::platform::detail
