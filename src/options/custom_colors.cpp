#include "options/custom_colors.h"

#include <string>

#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "options/option_form.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr const char* kTitle = "CUSTOM COLORS";
constexpr int kChartTop = 3;   // the row of background 0
constexpr int kRolesTop = 12;  // the row of roles 1 and 11
constexpr int kRolesPerColumn = 10;
constexpr int kHighestValue = 127;

// Where role i (0-19) stands: its name, then its field inside "[   ]".
int RoleRow(int i) {
  return kRolesTop + i % kRolesPerColumn;
}
int NameColumn(int i) {
  return i < kRolesPerColumn ? 6 : 46;
}
int BracketColumn(int i) {
  return i < kRolesPerColumn ? 31 : 71;
}

// The colour value of a role as the screen draws it.
int ColourValue(const ColourRole& role) {
  return 16 * (*role.bg & 7) + (*role.fg & 15);
}

// The sample of colour `value`: its number right-aligned in three columns
// between two blanks.
std::string Sample(int value) {
  std::string number = std::to_string(value);
  return " " + std::string(3 - number.size(), ' ') + number + " ";
}

void Draw() {
  UseRole(Role::WorkSpace);
  PrintAt(1, OptionColumn(static_cast<int>(std::string(kTitle).size())), kTitle);
  PrintAt(2, 1, std::string(80, cp::kHorizontal));
  PrintAt(11, 1, std::string(80, cp::kHorizontal));
  // Each sample in the very colours its number stands for.
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      SetColor(fg, bg);
      PrintAt(kChartTop + bg, 5 * fg + 1, Sample(16 * bg + fg));
    }
  }
  UseRole(Role::Text);
  for (int i = 0; i < kColourRoleCount; ++i) {
    PrintAt(RoleRow(i), NameColumn(i), kColourRoles[i].name);
    PrintAt(RoleRow(i), BracketColumn(i), "[   ]");
  }
}

void Fill() {
  formFieldCount = kColourRoleCount;
  for (int i = 0; i < kColourRoleCount; ++i) {
    SetFormField(i + 1, std::to_string(ColourValue(kColourRoles[i])), RoleRow(i),
                 BracketColumn(i) + 1, 3, kFieldDigits);
  }
}

// " Invalid Value for " and the role's name in an error box on rows 22 to 24.
void ShowInvalidValue(const std::string& role) {
  const std::string text = " Invalid Value for ";
  const int width = static_cast<int>(text.size() + role.size()) + 1 + 2;
  DrawBox({.top = 22, .innerWidth = width, .frame = Role::ErrBox});
  UseRole(Role::ErrBoxText);
  PrintAt(23, 41 - width / 2, text);
  UseRole(Role::ErrBoxHigh);
  Print(role);
  PlayBeep();
}

// Every value from 0 to 127; an empty field counts as 0. The first role out
// of range, in role order, is named.
bool Validate() {
  for (int i = 0; i < kColourRoleCount; ++i) {
    const long value = NumericValue(formValue[i + 1]);
    if (value < 0 || value > kHighestValue) {
      ShowInvalidValue(kColourRoles[i].name);
      return false;
    }
  }
  return true;
}

void Store() {
  for (int i = 0; i < kColourRoleCount; ++i) {
    const int value = static_cast<int>(NumericValue(formValue[i + 1]));
    *kColourRoles[i].bg = value / 16;
    *kColourRoles[i].fg = value - 16 * (value / 16);
  }
  customColorsInUse = "YES";
}

}  // namespace

void CustomColorsScreen() {
  RunOptionForm({
      .draw = Draw,
      .fill = Fill,
      .validate = Validate,
      .store = Store,
      .topic = "CUSTOM COLORS",
      .promptRow = 22,
      .question = "Save changes to Custom Options file",
  });
}

}  // namespace tellara
