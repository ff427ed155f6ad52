#include "core/colour_schemes.h"

namespace tellara {

const std::array<ColourScheme, kColourSchemeCount> kColourSchemes = {{
    {"Default Colors",
     {{{1, 3},  {11, 3}, {15, 4}, {14, 6}, {15, 0}, {11, 0}, {10, 0}, {14, 0}, {15, 0}, {15, 1},
       {14, 4}, {13, 5}, {10, 5}, {15, 5}, {12, 4}, {14, 4}, {11, 4}, {9, 1},  {11, 1}, {14, 1}}}},
}};

void ApplyColourScheme(const ColourScheme& scheme) {
  for (int r = 0; r < kColourRoleCount; ++r) {
    *kColourRoles[r].fg = scheme.roles[r].fg;
    *kColourRoles[r].bg = scheme.roles[r].bg;
  }
  customColorsInUse = "NO";
}

void SetDefaultColors() {
  ApplyColourScheme(kColourSchemes[kDefaultColourScheme]);
}

}  // namespace tellara
