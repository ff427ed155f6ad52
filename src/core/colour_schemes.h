// The ready-made colour schemes: one table, one row per scheme, each row the
// colours of the twenty colour roles in the order of the options file.
#pragma once

#include <array>

#include "core/settings.h"

namespace tellara {

// The colours of one role: foreground 0-15, background 0-7.
struct RoleColours {
  int fg;
  int bg;
};

// One ready-made scheme.
struct ColourScheme {
  const char* name;                                 // as the COLORS MENU names it
  std::array<RoleColours, kColourRoleCount> roles;  // in the order of kColourRoles
};

// The ready-made schemes, in the order of the COLORS MENU: 1st to 4th Color
// Alternate, Monochrome (for LCD), Default Colors.
inline constexpr int kColourSchemeCount = 6;
extern const std::array<ColourScheme, kColourSchemeCount> kColourSchemes;
// The row of Default Colors, the scheme of a first run and of a fresh start
// of the settings.
inline constexpr int kDefaultColourScheme = 5;

// Sets the twenty roles from `scheme` and customColorsInUse to "NO".
void ApplyColourScheme(const ColourScheme& scheme);
// Applies Default Colors.
void SetDefaultColors();

}  // namespace tellara
