// The options file zeb.cfg: 91 values, one per line, texts in quotes.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_names.h"

namespace tellara {

// The largest options file read: 91 values of a few dozen characters each
// are a few hundred bytes, with room for values made longer by hand.
inline constexpr std::uint64_t kOptionsFileLimit = 16 * 1024;

// Reads all 91 values into the settings. A file that ends early, that holds
// a non-number where a number belongs or that is too large throws a Failure
// whose detail names the file and the line, and says that removing the file
// starts the first-run setup again; the settings are then left untouched.
void LoadOptions();
// The same for the bytes of an options file.
void LoadOptionsFrom(const std::string& bytes);
// Writes the whole file from the settings (beside the old one, then renamed
// over it), and zeb.opt with the settings added since (core/extra_options.h),
// and plays the done sound.
void SaveOptions();
// The bytes SaveOptions writes for the current settings.
std::string OptionsFileText();

}  // namespace tellara
