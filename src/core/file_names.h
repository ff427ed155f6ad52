// The names of the program's own files in the TELLARA directory.
#pragma once

#include <array>
#include <string_view>

#include "core/text.h"

namespace tellara {

inline constexpr const char* kDataFileName = "zeb.dat";       // the contacts
inline constexpr const char* kBackupFileName = "zeb.bak";     // the copy made at every start
inline constexpr const char* kOptionsFileName = "zeb.cfg";    // the 91 settings
inline constexpr const char* kErrorFileName = "zeb.err";      // the error handler's explanations
inline constexpr const char* kHelpTextFileName = "zeb.hlp";   // the help pages
inline constexpr const char* kHelpIndexFileName = "zeb.idx";  // the index of the help pages
inline constexpr const char* kSyncStateFileName =
    "zeb.syn";  // the contacts as last synced with a vdir
// The fields a sync found changed on both sides, with the value not kept.
inline constexpr const char* kSyncConflictsFileName = "sync-conflicts.txt";

// The support files every run needs, in the order the start-up tests them.
inline constexpr std::array<const char*, 3> kSupportFileNames = {kErrorFileName, kHelpTextFileName,
                                                                 kHelpIndexFileName};

// Every file of the program's own, which no report file may replace.
inline constexpr std::array<const char*, 8> kOwnFileNames = {
    kDataFileName,     kBackupFileName,    kOptionsFileName,   kErrorFileName,
    kHelpTextFileName, kHelpIndexFileName, kSyncStateFileName, kSyncConflictsFileName};

// Whether `path` names one of them (in any case, wherever its folder is).
inline bool IsOwnFileName(std::string_view path) {
  const std::string name = UpperCase(path.substr(path.find_last_of('/') + 1));
  for (const char* own : kOwnFileNames) {
    if (UpperCase(own) == name) return true;
  }
  return false;
}

}  // namespace tellara
