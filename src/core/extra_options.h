// The extra options file zeb.opt: the settings added after the 91 values of
// zeb.cfg, whose layout stays as it is. A small text file beside zeb.cfg with
// one name=value line per setting, written whole beside the old file and
// renamed over it, as zeb.cfg is.
//
//   labelStartAt=1
//   cardStartAt=6
//
// A missing or damaged file, or a line that is, gives the defaults: never a
// reason to refuse a start.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tellara {

// Stored as typed on the option screens, digits as text like the settings of
// zeb.cfg. Position n is where the first sheet of a run starts: the n - 1
// positions before it were used by an earlier run; 1 is a fresh sheet.
extern std::string labelStartAt;  // the label position the first sheet of a run starts at
extern std::string cardStartAt;   // the card position the first sheet of a run starts at

// One setting of zeb.opt: its name in the file, where its value lives, its
// default and the longest value it takes.
struct ExtraSetting {
  const char* name;
  std::string* value;
  const char* byDefault;
  size_t width;
};
inline constexpr int kExtraSettingCount = 2;
// The settings of zeb.opt, in the order the file is written.
extern const std::array<ExtraSetting, kExtraSettingCount> kExtraSettings;

// The largest zeb.opt read; a larger one is damaged.
inline constexpr std::uint64_t kExtraOptionsFileLimit = 4 * 1024;

// Reads zeb.opt into the settings. Each setting not given by a good line of
// the file (missing file, unreadable or too large file, unknown name, value
// too long or not digits) keeps its default.
void LoadExtraOptions();
// The same for the bytes of such a file.
void LoadExtraOptionsFrom(const std::string& bytes);
// The bytes SaveExtraOptions writes for the current settings.
std::string ExtraOptionsFileText();
// Writes zeb.opt from the settings (beside the old one, then renamed).
void SaveExtraOptions();
// The settings of zeb.opt at their defaults.
void ResetExtraOptions();

}  // namespace tellara
