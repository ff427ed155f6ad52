// The menu engine every menu shares: drawing, the pointer, reading keys and
// handling the keys a menu does not handle itself.
#pragma once

#include <string>
#include <vector>

namespace tellara {

// The kind of screen, which picks the status line's right end.
enum class MenuKind {
  Mainmenu,  // "ESC=Exit"
  Submenu,   // "ESC=Back"
  Action,    // "ESC=Quit"
  View,      // "F9=Prnt" and "ESC=Quit"
};

inline MenuKind menuKind;        // the kind of the screen shown: picks the status line
inline int menuTop;              // row of the first entry row
inline int menuBottom;           // row of the last entry row
inline int menuRowStep;          // rows from one entry row to the next
inline int menuCol1;             // column of the first entry column
inline int menuCol2;             // column of the second entry column (= menuCol1 for one column)
inline int menuPointer;          // entry under the pointer, 1 to N
inline int pointerRow;           // row where the pointer is drawn
inline int pointerCol;           // column where the pointer is drawn
extern std::string pointerMark;  // the pointer text: two double lines and a triangle
inline int pointerGap;           // blank columns between pointer and entry number
extern std::string helpTopic;    // the help topic for F1
extern std::string keyPressed;   // the last key read: one byte, or zero and a scan code
inline int lastKeyCode;          // the code HandleMenuKey derived from keyPressed (keys.h)

void DrawMenu();
void ShowMenuPrompt();
// Waits for a key (never a semicolon) and leaves it in keyPressed.
void ReadKey();
void HandleMenuKey();
void MovePointerUp();
void MovePointerDown();
void MovePointerAcross();

// The number of entries of the menu described by the shared values.
int MenuEntryCount();
// Writes the pointer at (pointerRow, pointerCol) in the Other colour, blinking.
void DrawPointer();

void ResetMenuEngineState();

}  // namespace tellara

namespace tellara {

// One menu entry: its number text ("1  W"), the rest of its name and the keys
// that choose it (for example "1Ww"; "\x1b" for Esc).
struct MenuEntry {
  std::string number;
  std::string rest;
  std::string keys;
};

// A menu: its kind, title, help topic, geometry and entries.
struct MenuTable {
  MenuKind kind;
  std::string title;
  std::string topic;
  int top;
  int bottom;
  int col1;
  int col2;
  std::vector<MenuEntry> entries;
};

// Puts a menu's description into the shared values and draws it.
void ShowMenu(const MenuTable& menu);
// Reads keys until one chooses an entry, and returns its number (1 to N).
// Returns 0 after F1 (the help viewer used the screen: draw the menu again).
int ChooseMenuEntry(const MenuTable& menu);
// Asks `question` with AskYesNo in place of the selection prompt (rows
// menuBottom + 3 to menuBottom + 6, blanked first); true for "YES". After
// "NO" the selection prompt is drawn again and the menu reads its next key.
bool ConfirmOnMenu(const std::string& question);

}  // namespace tellara
