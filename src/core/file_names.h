// The names of the program's own files in the TELLARA directory.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "platform/files.h"

namespace tellara {

inline constexpr const char* kDataFileName = "zeb.dat";          // the contacts
inline constexpr const char* kBackupFileName = "zeb.bak";        // the copy made at every start
inline constexpr const char* kOptionsFileName = "zeb.cfg";       // the 91 settings
inline constexpr const char* kExtraOptionsFileName = "zeb.opt";  // the settings added since
inline constexpr const char* kErrorFileName = "zeb.err";         // the error handler's explanations
inline constexpr const char* kHelpTextFileName = "zeb.hlp";      // the help pages
inline constexpr const char* kHelpIndexFileName = "zeb.idx";     // the index of the help pages
inline constexpr const char* kLockFileName = "zeb.lck";          // held while a copy works there
inline constexpr const char* kUidFileName = "zeb.uid";           // the contacts' UIDs and REVs
inline constexpr const char* kSyncStateFileName = "zeb.syn";     // the contacts as last synced
// The fields a sync found changed on both sides, with the value not kept.
inline constexpr const char* kSyncConflictsFileName = "sync-conflicts.txt";

// The support files every run needs, in the order the start-up tests them.
inline constexpr std::array<const char*, 3> kSupportFileNames = {kErrorFileName, kHelpTextFileName,
                                                                 kHelpIndexFileName};

// Every file of the program's own: no report or export may be or replace
// one, no two of them may be one file, and what a rewriting of one left
// behind is removed at the start. A file the program keeps beside these
// belongs here.
inline constexpr std::array<const char*, 11> kOwnFileNames = {
    kDataFileName,  kBackupFileName,    kOptionsFileName,      kExtraOptionsFileName,
    kErrorFileName, kHelpTextFileName,  kHelpIndexFileName,    kLockFileName,
    kUidFileName,   kSyncStateFileName, kSyncConflictsFileName};

// Whether `path` names one of them (in any case, wherever its folder is).
inline bool IsOwnFileName(std::string_view path) {
  const std::string name = UpperCase(path.substr(path.find_last_of('/') + 1));
  for (const char* own : kOwnFileNames) {
    if (UpperCase(own) == name) return true;
  }
  return false;
}

// What a mode without the screen says when the TELLARA directory lacks `name`.
inline std::string NoFileInDirectory(const char* name) {
  return std::string("no ") + name + " in the TELLARA directory " + platform::DirectoryPath() +
         " (TELLARA_DIR chooses another)";
}

// The file of the program's own that `path` is on the disk, whatever its
// name: a link to it, or another name of it; nothing when it is none.
inline std::optional<std::string> OwnFileBehind(const std::string& path) {
  return platform::SameFileAsOneOf(path, kOwnFileNames);
}

}  // namespace tellara
