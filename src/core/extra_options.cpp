/*
 * Reads and writes the settings listed in kExtraSettings as name=value lines. Reset, load and save
 * all walk that table, so a setting with a row there takes part in all three. Loading sets the
 * defaults first and then lays the good lines over them, so a bad line changes nothing.
 */
#include "core/extra_options.h"

#include <string_view>

#include "core/file_names.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {

// The program-wide values core/extra_options.h declares.
std::string labelStartAt;
std::string cardStartAt;

const std::array<ExtraSetting, kExtraSettingCount> kExtraSettings = {{
    {"labelStartAt", &labelStartAt, "1", 2},
    {"cardStartAt", &cardStartAt, "1", 2},
}};

namespace {

// A value as an option screen could have stored it: at most `width` digits
// and blanks.
bool Storable(std::string_view value, size_t width) {
  // An empty value passes, and the range is not checked: "99" and " 6" are stored, "123" is too
  // long.
  return value.size() <= width && value.find_first_not_of("0123456789 ") == std::string_view::npos;
}

void Take(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view name = line.substr(0, equals);
  const std::string_view value = line.substr(equals + 1);
  for (const ExtraSetting& setting : kExtraSettings) {
    // Names must match in case too. When a name comes twice, the last storable value stays.
    if (name == setting.name && Storable(value, setting.width)) *setting.value = value;
  }
}

}  // namespace

void ResetExtraOptions() {
  for (const ExtraSetting& setting : kExtraSettings) *setting.value = setting.byDefault;
}

void LoadExtraOptions() {
  // Done before the early returns below, so a missing or unreadable file leaves the defaults.
  ResetExtraOptions();
  if (!platform::FileExists(kExtraOptionsFileName)) return;
  std::string bytes;
  try {
    // Refused when too large, when it is no regular file, or unreadable.
    bytes = platform::ReadWholeFile(kExtraOptionsFileName, kExtraOptionsFileLimit);
  } catch (const Failure&) {
    return;
  }
  LoadExtraOptionsFrom(bytes);
}

void LoadExtraOptionsFrom(const std::string& bytes) {
  ResetExtraOptions();
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + at, end - at);
    // ExtraOptionsFileText ends lines with "\r\n"; a "\r" left on the value would make Storable
    // refuse it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Take(line);
    at = end + 1;
  }
}

std::string ExtraOptionsFileText() {
  std::string out;
  for (const ExtraSetting& setting : kExtraSettings) {
    out += std::string(setting.name) + "=" + *setting.value + "\r\n";
  }
  return out;
}

void SaveExtraOptions() {
  platform::ReplaceFile(kExtraOptionsFileName, ExtraOptionsFileText());
}

}  // namespace tellara
