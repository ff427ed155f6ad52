// What the program learns of the machine before it starts working: the
// environment that chooses its TELLARA directory, the user's home folder,
// making that directory and changing into it; and where the program itself
// is installed, with the files it brings along, copied into the directory.
#pragma once

#include <optional>
#include <string>

namespace tellara::platform {

// The value of the environment variable `name`; nothing when it is not set
// or set to nothing.
std::optional<std::string> EnvironmentValue(const char* name);
// The user's home folder: $HOME, else the one the user database names;
// nothing when there is neither.
std::optional<std::string> HomeDirectory();
// The directory the process works in, as an absolute path; nothing when it
// cannot be told (it has been removed, say).
std::optional<std::string> WorkingDirectory();
// The absolute path of `path` (made absolute from the working directory) with
// its links followed, when it exists; otherwise `path` as given.
std::string ResolvedPath(const std::string& path);

// Makes the directory `path` where it is missing, and every folder on the
// way to it that is missing, each with mode 0700 (only the user may look
// inside); then makes it the working directory. Throws a failure that names
// `path` when it cannot.
void MakeAndEnterDirectory(const std::string& path);

// The folder that holds the running program's own file, from
// /proc/self/exe; nothing when the system does not tell.
std::optional<std::string> ProgramDirectory();

// How a file of the TELLARA directory compares with the file of the same
// name brought along with the program.
enum class CopyState {
  noCopy,     // there is no readable regular file at `from` to copy
  missing,    // the directory has no such file
  same,       // it holds the same bytes
  different,  // it holds other bytes: those of another version
  unusable,   // it is no regular file (a FIFO, a device, a folder, a link to nothing)
};
// Compares the directory's file `name` (found whatever its case, read
// through a link) with the regular file at `from`. Throws a failure when
// the two cannot be read to the end.
CopyState CompareWithCopy(const std::string& name, const std::string& from);
// Puts a copy of the file at `from` into the directory as `name` (in the
// spelling the directory has it), written beside it as every rewritten file
// is and renamed over it. A link planted in its place is removed first and
// the copy made anew there: what the link leads to is never written. Throws
// a failure naming `name` when it cannot.
void CopyIntoDirectory(const std::string& name, const std::string& from);

}  // namespace tellara::platform
