// The options file zeb.cfg: 91 values, one per line, texts in quotes.
#pragma once

#include <string>

#include "core/file_names.h"

namespace tellara {

// Reads all 91 values into the settings. A file that ends early, or holds a
// non-number where a number belongs, throws a Failure whose detail names the
// file and the line; the settings are then left untouched.
void LoadOptions();
// Writes the whole file from the settings (beside the old one, then renamed
// over it) and plays the done sound.
void SaveOptions();
// The bytes SaveOptions writes for the current settings.
std::string OptionsFileText();

}  // namespace tellara
