// Files rewritten whole: written beside the old file under a name of the
// program's own and renamed over it only once complete, and the leftovers of
// a rewriting that was stopped.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "platform/file_access.h"
#include "platform/files.h"

namespace tellara::platform {
namespace {

using detail::Calls;
using detail::Locate;
using detail::Located;
using detail::WriteAll;

// A new file is "." + the file's name + kMark + kRandom letters or digits.
constexpr const char* kMark = ".tellara-";
constexpr size_t kMarkLength = 9;
constexpr size_t kRandom = 6;
// The most of the file's name that goes into the new file's, so that the
// new name stays within what a directory allows (255 bytes).
constexpr size_t kNameRoom = 200;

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

// Where the new files of a rewriting of `target` are: the directory (with
// its "/", or empty for the current one) and how their names begin.
struct NewFilePlace {
  std::string directory;
  std::string prefix;
};

NewFilePlace PlaceOfNewFiles(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  return {directory, "." + base.substr(0, kNameRoom) + kMark};
}

bool EndsInRandomPart(const std::string& entry) {
  for (size_t i = entry.size() - kRandom; i < entry.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(entry[i])) == 0) return false;
  }
  return true;
}

// Whether `entry` is a new file of the program's: "." + a name + kMark +
// kRandom letters or digits.
bool IsNewFileName(const std::string& entry) {
  if (entry.size() < 2 + kMarkLength + kRandom || entry[0] != '.') return false;
  const size_t mark = entry.size() - kRandom - kMarkLength;
  return entry.compare(mark, kMarkLength, kMark) == 0 && EndsInRandomPart(entry);
}

// Whether `entry` is a new file of a rewriting whose new files begin so.
bool IsNewFileOf(const std::string& entry, const std::string& prefix) {
  return entry.size() == prefix.size() + kRandom && entry.compare(0, prefix.size(), prefix) == 0 &&
         EndsInRandomPart(entry);
}

// Removes the files of `directory` ("" for the current one) whose names
// pass `match`: regular files of this user's only, never what a link
// leads to.
void RemoveFilesNamed(const std::string& directory,
                      const std::function<bool(const std::string&)>& match) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!match(name)) continue;
    const std::string path = directory + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(dir);
}

// The folder of a file's path, for opening it: "." for a bare name.
std::string FolderOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  return slash == std::string::npos ? "." : target.substr(0, slash + 1);
}

}  // namespace

void FlushFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    Calls().Sync(dfd);
    ::close(dfd);
  }
}

void ReplaceFile(const std::string& name, const std::string& bytes) {
  NewFile file(name);
  file.Append(bytes);
  file.Commit(true);
}

NewFile::NewFile(const std::string& name, std::span<const char* const> notOver, Leftovers leftovers)
    : name_(name), notOver_(notOver.begin(), notOver.end()) {
  const Located file = Locate(name);
  target_ = TargetOf(name, file);
  RefuseFileNotToReplace();
  const NewFilePlace place = PlaceOfNewFiles(target_);
  // A new file of an earlier, interrupted rewriting is only in the way.
  if (leftovers == Leftovers::remove) {
    RemoveFilesNamed(place.directory,
                     [&](const std::string& entry) { return IsNewFileOf(entry, place.prefix); });
  }
  // A name no other file has: made anew, never opened over an existing one.
  std::string path = place.directory + place.prefix + std::string(kRandom, 'X');
  fd_ = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd_ < 0) ThrowSystemFailure(errno, name_);
  temp_ = path;
  // The old file's permissions, or those of a file the program makes,
  // whatever the umask.
  if (::fchmod(fd_, file.mode) != 0) {
    const int err = errno;
    Discard();
    ThrowSystemFailure(err, name_);
  }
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

void NewFile::RefuseFileNotToReplace() const {
  std::vector<const char*> names;
  for (const std::string& other : notOver_) names.push_back(other.c_str());
  const auto own = SameFileAsOneOf(target_, names);
  if (!own) return;
  throw Failure{Failure::kFileExists, 0,
                name_ + " is " + *own +
                    ", a file of TELLARA's own (a link to it, or another name of it); TELLARA "
                    "left it alone: choose another name"};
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
  if (durable) Flush();
  PutInPlace();
  if (durable) FlushFolder(FolderOf(target_));
}

void NewFile::StartWriting() {
  // Only a hint: the flush that follows is what makes the bytes durable.
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void NewFile::Flush() {
  if (Calls().Sync(fd_) != 0) {
    const int err = errno;
    Discard();
    ThrowSystemFailure(err, name_);
  }
}

void NewFile::PutInPlace() {
  const int closed = ::close(fd_);
  fd_ = -1;
  try {
    // What stands in the file's place now, which may not be what stood
    // there when the file was begun.
    RefuseFileNotToReplace();
  } catch (const Failure&) {
    ::unlink(temp_.c_str());
    throw;
  }
  if (closed != 0 || Calls().Rename(temp_, target_) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    ThrowSystemFailure(err, name_);
  }
}

void ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files,
                  std::span<const char* const> notOver) {
  std::vector<std::unique_ptr<NewFile>> out;
  out.reserve(files.size());
  for (const auto& [name, bytes] : files) {
    out.push_back(std::make_unique<NewFile>(name, notOver, NewFile::Leftovers::removedAlready));
    out.back()->Append(bytes);
    out.back()->StartWriting();
  }
  // One flush after another finds the bytes on their way to the disk
  // already; the renames follow only once every file is there.
  for (const auto& file : out) file->Flush();
  std::set<std::string> folders;
  for (const auto& file : out) {
    file->PutInPlace();
    folders.insert(FolderOf(file->Target()));
  }
  for (const std::string& folder : folders) FlushFolder(folder);
}

namespace {

// The leftovers of rewritings of `names`: the new file of earlier versions
// (the name with ".new" added) is removed here; where the new files of this
// version are is added to `places`. A name that leads nowhere the program
// could have been rewriting is passed over.
void RemoveOldLeftovers(std::span<const char* const> names, std::vector<NewFilePlace>& places) {
  for (const char* name : names) {
    std::string target;
    try {
      const Located file = Locate(name);
      target = TargetOf(name, file);
    } catch (const Failure&) {
      continue;
    }
    places.push_back(PlaceOfNewFiles(target));
    const std::string old = target + ".new";
    struct stat st {};
    if (::lstat(old.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
      ::unlink(old.c_str());
    }
  }
}

}  // namespace

void RemoveTemporaryFilesIn(const std::string& folder) {
  RemoveFilesNamed(folder == "."           ? ""
                   : folder.ends_with('/') ? folder
                                           : folder + "/",
                   IsNewFileName);
}

void RemoveLeftoversAndTemporaryFiles(std::span<const char* const> names) {
  std::vector<NewFilePlace> places;
  RemoveOldLeftovers(names, places);
  // Each folder read once: the TELLARA directory for every new file of the
  // program's, the others for those of the files there.
  const std::string& dir = current.directory;
  RemoveTemporaryFilesIn(dir.empty() ? "." : dir);
  // The places name folders as their full paths, links resolved.
  std::vector<std::string> done = {DirectoryPath() + "/"};
  for (const NewFilePlace& place : places) {
    if (std::find(done.begin(), done.end(), place.directory) != done.end()) continue;
    done.push_back(place.directory);
    RemoveFilesNamed(place.directory, [&](const std::string& entry) {
      return std::any_of(places.begin(), places.end(), [&](const NewFilePlace& p) {
        return p.directory == place.directory && IsNewFileOf(entry, p.prefix);
      });
    });
  }
}

}  // namespace tellara::platform
