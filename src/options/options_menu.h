// The OPTIONS MENU and its screens.
#pragma once

namespace tellara {

void OptionsMenu();

}  // namespace tellara
