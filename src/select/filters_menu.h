// The FILTERS MENU (main-menu entry 2) and its screens: set the city, state,
// zip-code and user-code filters, or remove them all.
#pragma once

namespace tellara {

// Runs the FILTERS MENU until the user returns to the main menu.
void ShowFiltersMenu();

}  // namespace tellara
