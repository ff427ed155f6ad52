// The loop every data-entry screen runs: draw the screen, lay out and fill
// its fields, edit them, show help on F1, F2 and F3 with what was typed kept,
// ask whether to save, check the values and store them. The record form, the
// option screens and the prompts of the reports all run it.
//
//   RunFormScreen({
//       .draw = DrawDateChecks,          // the screen without its fields
//       .fill = FillDateChecks,          // formFieldCount and SetFormField(...)
//       .store = StoreDateChecks,        // formValue(i) into the settings
//       .topic = "SETTING DATE CHECKS",  // the page F1 shows
//       .promptRow = 21,                 // where the save question stands
//       .question = "Save changes to Custom Options file",
//   });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "screen/screen_io.h"

namespace tellara {

inline bool formFieldsReady;  // false as a form is first drawn, true when drawn again after help

// One data-entry screen. The procedures work on the shared form buffers of
// the field editor (screen/field_editor.h).
struct FormScreen {
  // Draws the whole screen but its fields, on a screen cleared in the
  // WorkSpace colour.
  std::function<void()> draw = nullptr;
  // Lays out the fields (formFieldCount, SetFormField) with the values the
  // screen starts from. After help the typed values are put back over them.
  std::function<void()> fill = nullptr;
  // Empty, or true when the values may be stored; otherwise it has shown its
  // own message and editing goes on.
  std::function<bool()> validate = nullptr;
  // Takes the values over; RunFormScreen then returns Stored.
  std::function<void()> store = nullptr;
  // Empty, or what F9 does; editing then goes on. Without it F9 ends the
  // editing as Enter does.
  std::function<void()> print = nullptr;
  // Empty, or what becomes of the typed values just before a help screen
  // (they are kept from then on and put back when the screen is drawn again).
  std::function<void()> beforeHelp = nullptr;
  std::string topic = {};  // the help page of F1
  int promptRow = 0;       // boxTop of the save question
  // The save question, asked on Esc and on Enter in the last field when a
  // value was changed. Empty: no question; Esc leaves, every other end stores.
  std::string question = {};
  bool editKeysBox = false;  // the editing-keys box (rows 22-25) instead of the hint on row 25
  bool alwaysAsk = false;    // ask even when nothing was changed (no values are compared)
  // A question answered with one key ("Begin printing"): Y, y, N or n struck
  // in its yes/no field answers at once (Y stores, N leaves as Esc does), F1
  // is its only help key (F2 and F3 end it as Enter does), and the screen
  // shows no editing keys (it draws its own row 25).
  bool oneKeyAnswer = false;
  // Empty, or the role on whose background the fields are drawn and edited,
  // so that they cannot be seen; the TYPEOVER mark on row 1 is hidden in the
  // WorkSpace background. The colour settings are back as the editor returns.
  std::optional<Role> hiddenOn = std::nullopt;
};

// How a form ended.
enum class FormResult {
  Stored,  // the values were checked and stored
  Left,    // left without storing: Esc, nothing changed, or "No" to the question
};

// Runs `form` until it is left or its values are stored.
FormResult RunFormScreen(const FormScreen& form);

// True for the keys that end EditFields for help: F1, F2 and F3.
bool IsHelpKey(int code);
// The help page for a help key on an editing screen: `topic` (the screen's
// own page) for F1, "EDITING KEYS" for F2, "EDITING TIPS" for F3.
std::string EditingHelpTopic(int code, const std::string& topic);
// Shows that page keeping the typed values: formFieldsReady true,
// StashFormValues, ShowHelp. The caller then draws its screen again and puts
// the values back (RestoreFormValues).
void ShowEditingHelp(int code, const std::string& topic);

// Column where an option or filter screen starts a line of `length`: one
// column left of centred, INT(40 - length/2).
int OptionColumn(int length);
// Writes the Y and N of "( es/ o)" in `text`, which starts at (row, col), in
// the Text Highlight colour.
void HighlightYesNo(int row, int col, const std::string& text);

void ResetFormScreenState();

}  // namespace tellara
