// The option screens with fields: the form loop of screen/form_screen.h, and
// the options file written whenever one of them stores its values.
//
// An option screen is described as a table: its title, its text lines and
// its fields, each with the setting it edits and the rule by which saving
// stores it. RunOptionScreen draws, fills, edits and stores it:
//
//   OptionScreen screen = {
//       .title = "DATE CHECK OPTIONS",
//       .titleRow = 1,
//       .topic = "SETTING DATE CHECKS",
//       .promptRow = 21,
//       .lines = {{3, "TELLARA automatically checks all the dates you indicate below"}},
//   };
//   AddCheckBox(screen, 12, "Listee's Birthday:", &checkBirthday);
//   AddNumber(screen, 17, 68, 2, &checkDaysAhead, StoreRule::CountOrZero);
//   RunOptionScreen(screen);
#pragma once

#include <string>
#include <vector>

#include "screen/field_editor.h"
#include "screen/form_screen.h"

namespace tellara {

// How saving stores a field's value, and how the field shows the setting.
enum class StoreRule {
  Typed,        // texts: without blanks at either end; empty stays empty
  UpperCase,    // Typed, in upper case
  Check,        // check boxes: "X" or a blank
  Number,       // numbers as typed; empty stays empty
  CountOrZero,  // numbers as typed, an empty one as "0"
  FromOne,      // a position counted from 1: as typed, an empty one or 0 as "1"
  YesNo,        // a switch shown as its first letter: "YES" when "Y" was typed, else "NO"
};

// One field: the setting it edits, where it stands, its kind (kField... of
// screen/field_editor.h) and how it is stored.
struct OptionField {
  std::string* setting;
  int row;
  int col;
  int width;
  FieldKind kind;
  StoreRule rule;
};

// One text line, in the Text colour. A "( es/ o)" in it gets its Y and N in
// the Text Highlight colour.
struct OptionLine {
  int row;
  std::string text;
  int col = 1;
};

struct OptionScreen {
  std::string title;  // in the Title/Prompt colour, at OptionColumn
  int titleRow;
  std::string topic;  // the help page of F1
  int promptRow;      // boxTop of the save question
  std::vector<OptionLine> lines = {};
  std::vector<OptionField> fields = {};  // fields 1, 2, ... in this order
  // Empty, or true when the typed values may be stored; otherwise it has
  // shown its own message and editing goes on.
  bool (*validate)() = nullptr;
  // Empty, or what F9 does; editing then goes on.
  void (*print)() = nullptr;
  std::string question = "Save changes to Custom Options file";
  bool editKeysBox = false;  // the editing-keys box (rows 22-25) instead of the one-line hint
  bool alwaysAsk = false;    // ask on every end of editing, changed or not
};

// A check box line: `label` from column 21 and "[ ]" with its field in
// column 58.
void AddCheckBox(OptionScreen& screen, int row, const std::string& label, std::string* setting);
// A number field (blanks and digits) with no text of its own.
void AddNumber(OptionScreen& screen, int row, int col, int width, std::string* setting,
               StoreRule rule);
// `n` blanks, for the indent of a text line.
std::string Blanks(int n);

// Runs `screen` as an option form (RunOptionForm): stores the values by the
// rules of its fields and writes the options file.
FormResult RunOptionScreen(const OptionScreen& screen);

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
// NumberAsTyped, but an empty number or one of value 0 is "1".
std::string FromOne(const std::string& value);

}  // namespace tellara
