// The option screens with fields: the form loop of screen/form_screen.h, and
// the options file written whenever one of them stores its values.
#pragma once

#include "screen/form_screen.h"

namespace tellara {

// Runs `form`; when it stored its values, writes the options file.
FormResult RunOptionForm(const FormScreen& form);

}  // namespace tellara
