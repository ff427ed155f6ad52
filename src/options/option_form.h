// The option screens with fields: the form loop of screen/form_screen.h, and
// the options file written whenever one of them stores its values.
#pragma once

#include <string>

#include "screen/form_screen.h"

namespace tellara {

// Runs `form`; when it stored its values, writes the options file.
FormResult RunOptionForm(const FormScreen& form);

// A check box as the options file keeps it: "X" when ticked, whichever case
// was typed; otherwise the single blank (Enter hands back an emptied value).
std::string CheckMark(const std::string& value);
// A number as typed: a leading blank kept (" 7" stays " 7"), without the
// blanks that only fill the field after it; an empty one stays empty.
std::string NumberAsTyped(std::string value);
// NumberAsTyped, but an empty number is "0".
std::string CountOrZero(const std::string& value);

}  // namespace tellara
