/*
 * Holds the ready-made schemes and copies a chosen one into the colour settings through the
 * pointers in kColourRoles. Colours and roles are matched by position alone, so a change to the
 * order of kColourRoles needs the same change in each row here.
 */
#include "core/colour_schemes.h"

namespace tellara {

// Each pair is foreground, then background: {11, 3} is light cyan on cyan. A row with too few
// pairs still compiles, and its last roles become {0, 0}, black on black. Default Colors must stay
// at index 5, where kDefaultColourScheme looks for it.
const std::array<ColourScheme, kColourSchemeCount> kColourSchemes = {{
    {"1st Color Alternate",
     {{{1, 3},  {11, 3}, {11, 1}, {7, 5}, {15, 1}, {7, 1},  {14, 1}, {15, 1}, {11, 1}, {1, 3},
       {15, 2}, {4, 6},  {0, 6},  {3, 6}, {12, 4}, {14, 4}, {11, 4}, {0, 7},  {1, 7},  {11, 7}}}},
    {"2nd Color Alternate",
     {{{13, 5}, {11, 5}, {7, 1},  {0, 7},  {15, 3}, {1, 3},  {11, 3}, {14, 3}, {15, 3}, {14, 2},
       {15, 7}, {8, 0},  {15, 0}, {10, 0}, {12, 4}, {14, 4}, {11, 4}, {15, 1}, {11, 1}, {14, 1}}}},
    {"3rd Color Alternate",
     {{{1, 2},  {10, 2}, {4, 7},  {15, 1}, {15, 4}, {14, 4}, {11, 4}, {10, 4}, {15, 4}, {11, 5},
       {15, 2}, {13, 5}, {11, 5}, {14, 5}, {12, 0}, {14, 0}, {11, 0}, {9, 1},  {11, 1}, {14, 1}}}},
    {"4th Color Alternate",
     {{{10, 6}, {0, 6}, {11, 1}, {15, 3}, {15, 2}, {1, 2},  {10, 2}, {4, 2},  {0, 2}, {14, 6},
       {10, 1}, {0, 7}, {11, 7}, {14, 7}, {12, 4}, {14, 4}, {11, 4}, {13, 5}, {3, 5}, {11, 5}}}},
    {"Monochrome (for LCD)",
     {{{0, 7},  {0, 7}, {15, 0}, {15, 0}, {15, 0}, {7, 0}, {15, 0}, {15, 0}, {15, 7}, {0, 7},
       {15, 7}, {8, 7}, {0, 7},  {15, 7}, {8, 0},  {7, 0}, {15, 0}, {15, 7}, {0, 7},  {15, 7}}}},
    {"Default Colors",
     {{{1, 3},  {11, 3}, {15, 4}, {14, 6}, {15, 0}, {11, 0}, {10, 0}, {14, 0}, {15, 0}, {15, 1},
       {14, 4}, {13, 5}, {10, 5}, {15, 5}, {12, 4}, {14, 4}, {11, 4}, {9, 1},  {11, 1}, {14, 1}}}},
}};

void ApplyColourScheme(const ColourScheme& scheme) {
  for (int r = 0; r < kColourRoleCount; ++r) {
    *kColourRoles[r].fg = scheme.roles[r].fg;
    *kColourRoles[r].bg = scheme.roles[r].bg;
  }
  // The roles now hold a ready-made scheme, so the mark for custom colours is taken back.
  customColorsInUse = "NO";
}

void SetDefaultColors() {
  ApplyColourScheme(kColourSchemes[kDefaultColourScheme]);
}

}  // namespace tellara
