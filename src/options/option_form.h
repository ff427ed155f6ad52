// The loop every option screen with fields runs: draw, edit, help, ask about
// saving, validate, store and write the options file.
#pragma once

#include <string>

namespace tellara {

// One option screen. The procedures work on the shared form buffers.
struct OptionForm {
  void (*draw)();        // draws the title and the text lines (the screen is already cleared)
  void (*fill)();        // fills the form buffers from the settings
  bool (*validate)();    // nullptr, or true when the values may be saved (shows its own message)
  void (*store)();       // stores the form values into the settings
  void (*print)();       // nullptr, or what F9 does (then editing continues)
  const char* topic;     // the F1 help topic
  int promptRow;         // boxTop of the save question
  const char* question;  // the save question
  bool editKeysBox;      // the three-line editing-keys box instead of the one-line hint
  bool firstRunRules;    // while initialSetupActive is "YES": always ask, and "NO" ends the program
};

// Runs `form` until it is left, saved or not.
void RunOptionForm(const OptionForm& form);

// Text helpers for the screens' store procedures.
std::string TrimBlanks(const std::string& text);
std::string UpperCase(const std::string& text);
// Column where an option screen starts a line of `length`: INT(40 - length/2).
int OptionColumn(int length);
// Writes the Y and N of "( es/ o)" in `text`, which starts at (row, col), in
// the Text Highlight colour.
void HighlightYesNo(int row, int col, const std::string& text);

}  // namespace tellara
