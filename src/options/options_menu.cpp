#include "options/options_menu.h"

namespace tellara {

void OptionsMenu() {}

}  // namespace tellara
