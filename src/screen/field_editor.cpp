/*
 * Runs keyboard editing of a form whose fields sit in parallel arrays numbered from 1. A caller
 * fills the fields and their count, then calls EditFields, which draws them and changes formValue
 * in place until a key ends the editing; lastKeyCode and keyPressed then tell which key it was.
 * The snapshot and compare pair detects changes against formOriginal, while the stash pair saves
 * and brings back values through formStash, so neither disturbs the other. Cut and replaced text
 * goes to one clipBuffer shared by all fields.
 */
#include "screen/field_editor.h"

#include <algorithm>

#include "core/sounds.h"
#include "core/text.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara {

// The program-wide values screen/field_editor.h declares.
std::array<std::string, kMaxFormFields + 1> formValue;
std::array<std::string, kMaxFormFields + 1> formOriginal;
// Holds values exactly as they stood, blank filling included, unlike formOriginal, which holds
// them trimmed for comparison.
std::array<std::string, kMaxFormFields + 1> formStash;
std::string clipBuffer;

namespace {

// `text` blank-filled or cut to exactly `width` characters.
std::string FittedTo(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// The typeover/insert indicator on row 1 and the cursor shape of `mode`.
void ShowEditMode(EditMode mode) {
  // Each branch blanks the other mode's word before writing its own. The role is left changed, so
  // callers must choose theirs again before printing.
  auto& screen = platform::Screen();
  if (mode == EditMode::Insert) {
    UseRole(Role::Help);
    PrintAt(1, 1, "INSERT");
    UseRole(Role::WorkSpace);
    PrintAt(1, 72, std::string(8, ' '));
    screen.SetCursorShape(0, 7);
  } else {
    UseRole(Role::WorkSpace);
    PrintAt(1, 1, std::string(6, ' '));
    UseRole(Role::Help);
    PrintAt(1, 72, "TYPEOVER");
    screen.SetCursorShape(6, 7);
  }
}

// Whether `text` may be pasted into a field of `kind`: every character must be
// one the field takes when typed, so that a file name gets no path characters
// and a digit field no letters. The blanks that end the text only fill the
// field. Bytes that cannot be typed at all (letters above 126, zero bytes of
// old records) stay allowed in the kinds that take every printable character.
bool PasteFits(FieldKind kind, const std::string& text) {
  // The quote is a probe: of the kinds in FieldAccepts, only the unrestricted default takes it.
  // kFieldText refuses it but is named here because it too may hold untypeable bytes.
  const bool freeText = kind == kFieldText || FieldAccepts(kind, '"');
  const auto end = text.find_last_not_of(' ');
  // Text that is all blanks fits every kind, even those that refuse a typed blank.
  if (end == std::string::npos) return true;
  for (size_t i = 0; i <= end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Printable characters follow the typing rule, other bytes need freeText. "MY FILE" fails for
    // a file name because of the blank inside it.
    if (c >= 32 && c <= 126 ? !FieldAccepts(kind, c) : !freeText) return false;
  }
  return true;
}

}  // namespace

// Judges one typed character by the kind of field; PasteFits applies the same rule to pasted text,
// so a change here alters both.
bool FieldAccepts(FieldKind kind, unsigned char c) {
  if (c < 32 || c > 126) return false;
  const bool digit = c >= '0' && c <= '9';
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  switch (kind) {
    case kFieldText:
      return c != '"';
    case kFieldDigits:
      return c == ' ' || digit;
    case kFieldCheck:
      return c == ' ' || c == 'X' || c == 'x';
    case kFieldFileName:
      // The ranges leave out the blank, full stop, colon, slash and backslash, so neither an
      // extension nor a path can be typed into the name.
      return c == '!' || (c >= '#' && c <= '\'') || c == '-' || digit || (c >= '@' && c <= 'Z') ||
             (c >= '^' && c <= '{') || c == '}' || c == '~';
    case kFieldYesNo:
      return c == 'Y' || c == 'y' || c == 'N' || c == 'n';
    case kFieldState:
      return letter;
    case kFieldZip:
      return c == ' ' || c == '-' || digit || letter;
    default:  // kFieldAny, and any kind without rules of its own
      return true;
  }
}

// Every exit but one leaves the values filled with blanks to their width and the cursor showing.
// Only Enter on the last field trims them and hides the cursor. No exit undoes the edits; a caller
// that wants the old values must have kept them.
void EditFields(bool oneKeyAnswer) {
  auto& screen = platform::Screen();
  // The buffers hold at most 47 fields, and a field is at least one column wide.
  const int count = std::clamp(formFieldCount, 1, kMaxFormFields);
  // A width of 0 would put a field's last column before its first and leave no character to index.
  for (int i = 1; i <= count; ++i) formWidth[i] = std::max(formWidth[i], 1);

  editKeyCount = 0;
  screen.ShowCursor(false);
  insertMode = EditMode::Typeover;
  ShowEditMode(insertMode);

  // From here each value is exactly as long as its field is wide. Indexing by cursor position
  // relies on this, so every edit below must keep the length.
  for (int i = 1; i <= count; ++i) formValue[i] = FittedTo(formValue[i], formWidth[i]);
  UseRole(Role::DataField);
  for (int i = 1; i <= count; ++i) PrintAt(formRow[i], formCol[i], formValue[i]);

  int field = 1;
  int cursor = formCol[1];

  for (;;) {
    // Chosen anew on each pass, since ShowEditMode leaves another role behind.
    UseRole(Role::InputField);
    screen.SetCursor(formRow[field], cursor);
    screen.ShowCursor(true);
    screen.SetCursorShape(insertMode == EditMode::Insert ? 0 : 6, 7);

    auto key = platform::ReadKeyWithin(-1);
    if (!key || key->empty()) continue;
    keyPressed = *key;
    ++editKeyCount;

    // An ordinary key is its character; an extended key is a zero byte followed by its code.
    // Printable ordinary keys are dealt with before the switch, so an extended code equal to a
    // letter's is not taken for that letter.
    const bool ordinary = (*key)[0] != '\0';
    const int code = ordinary ? static_cast<unsigned char>((*key)[0])
                              : (key->size() > 1 ? static_cast<unsigned char>((*key)[1]) : 0);
    lastKeyCode = code;
    if (ordinary && code == keys::kEsc) return;

    std::string& value = formValue[field];
    const int first = formCol[field];
    const int width = formWidth[field];
    const int last = first + width - 1;
    // Call this before moving to another field: the row is looked up through the current field,
    // while first and value stay bound to the one the pass began with.
    auto redraw = [&] { PrintAt(formRow[field], first, value); };
    // Clearing the count makes the next key the first in the new field, so a character typed then
    // replaces the whole value. Moving back, PgUp and PgDn do not clear it, so typing there edits
    // the value that stands.
    auto nextField = [&] {
      editKeyCount = 0;
      field = field == count ? 1 : field + 1;
      cursor = formCol[field];
    };
    auto previousField = [&] {
      field = field == 1 ? count : field - 1;
      cursor = formCol[field];
    };
    auto moveRight = [&] {
      if (cursor >= last) {
        nextField();
      } else {
        ++cursor;
      }
    };
    // Closes the gap and adds a blank at the end to keep the length: "ABCD " with the cursor on B
    // becomes "ACD  ".
    auto deleteAtCursor = [&] {
      const auto pos = static_cast<size_t>(cursor - first);
      value.erase(pos, 1);
      value.push_back(' ');
      redraw();
    };

    if (ordinary && code >= 32 && code <= 126) {
      const char ch = static_cast<char>(code);
      if (!FieldAccepts(formType[field], static_cast<unsigned char>(ch))) {
        PlayBeep();
        continue;
      }
      // The answer is not stored in the field; the caller finds it in keyPressed and lastKeyCode,
      // and formValue keeps its former value.
      if (formType[field] == kFieldYesNo && oneKeyAnswer) return;
      // The first key typed in a field starts a new value: "COMPLETE" becomes "a" and seven
      // blanks. The old value goes to the clip buffer, so Ctrl-P brings it back. A moving or
      // deleting key pressed first uses up this chance.
      if (editKeyCount == 1 && width > 1) {
        clipBuffer = value;
        clipField = field;
        value = FittedTo(std::string(1, ch), width);
        redraw();
        cursor = first + 1;
        editKeyCount = 2;
        continue;
      }
      const auto pos = static_cast<size_t>(cursor - first);
      if (insertMode == EditMode::Typeover) {
        value[pos] = ch;
        PrintAt(formRow[field], cursor, std::string(1, ch));
      } else {
        // What is pushed past the width is lost: X typed before B in a full "ABCD" gives "AXBC".
        value.insert(pos, 1, ch);
        value.resize(static_cast<size_t>(width));
        redraw();
      }
      moveRight();
      continue;
    }

    switch (code) {
      case keys::kF9:
      case keys::kF10:
      case keys::kF1:
      case keys::kF2:
      case keys::kF3:
        return;
      case keys::kBackspace:
        if (cursor > first) {
          --cursor;
          deleteAtCursor();
        } else {
          PlayBeep();
        }
        break;
      case keys::kRight:
        moveRight();
        break;
      case keys::kLeft:
        if (cursor <= first) {
          previousField();
        } else {
          --cursor;
        }
        break;
      case keys::kEnd: {
        const auto end = value.find_last_not_of(' ');
        if (end == std::string::npos) {
          cursor = last;
        } else {
          // Goes just behind the text but not out of the field. In a field of 8 at column 39,
          // "DATES" puts the cursor at 44, and "COMPLETE" would give 47 and is held at 46.
          cursor = std::min(first + static_cast<int>(end) + 1, last);
        }
        break;
      }
      case keys::kCtrlEnd:
        cursor = last;
        break;
      case keys::kHome: {
        const auto start = value.find_first_not_of(' ');
        cursor = start == std::string::npos ? first : first + static_cast<int>(start);
        break;
      }
      case keys::kCtrlHome:
        cursor = first;
        break;
      case keys::kEnter:
        if (field == count) {
          for (int i = 1; i <= count; ++i) {
            // Zero bytes turn into blanks before the trimming, so those at the end are cut off as
            // well. A blank field becomes an empty string.
            std::replace(formValue[i].begin(), formValue[i].end(), '\0', ' ');
            const auto end = formValue[i].find_last_not_of(' ');
            formValue[i].resize(end == std::string::npos ? 0 : end + 1);
          }
          screen.ShowCursor(false);
          return;
        }
        nextField();
        break;
      case keys::kDown:
      case keys::kTab:
        nextField();
        break;
      case keys::kPgDn:
        field = count;
        cursor = formCol[field];
        break;
      case keys::kPgUp:
        field = 1;
        cursor = formCol[field];
        break;
      case keys::kUp:
      case keys::kShiftTab:
        previousField();
        break;
      case keys::kDel:
        deleteAtCursor();
        break;
      case keys::kCtrlD:
        clipBuffer = value;
        clipField = field;
        value.assign(static_cast<size_t>(width), ' ');
        redraw();
        cursor = first;
        break;
      case keys::kCtrlC:
        clipBuffer = value;
        clipField = field;
        break;
      case keys::kCtrlP: {
        // A field's own value, cut or copied from it, always goes back,
        // whatever that value holds.
        const std::string pasted = FittedTo(clipBuffer, width);
        // The test sees the text already cut to the width: "TXT.OLD" pasted into a file-name field
        // of 3 passes as "TXT".
        if (field != clipField && !PasteFits(formType[field], pasted)) {
          PlayBeep();
          break;
        }
        value = pasted;
        redraw();
        break;
      }
      case keys::kIns:
        insertMode = insertMode == EditMode::Insert ? EditMode::Typeover : EditMode::Insert;
        ShowEditMode(insertMode);
        break;
      default:
        PlayBeep();
        break;
    }
  }
}

// Must run before FormValuesChanged and with the same field count, or the comparison meets values
// of another form.
void SnapshotFormValues() {
  for (int i = 1; i <= std::min(formFieldCount, kMaxFormFields); ++i) {
    formOriginal[i] = Trim(formValue[i]);
  }
}

// Leaves its answer in formChanged. Both sides are trimmed, so the blank filling EditFields adds
// does not count as a change.
void FormValuesChanged() {
  formChanged = false;
  for (int i = 1; i <= std::min(formFieldCount, kMaxFormFields); ++i) {
    if (Trim(formOriginal[i]) != Trim(formValue[i])) {
      formChanged = true;
      return;
    }
  }
}

void StashFormValues() {
  for (int i = 1; i <= std::min(formFieldCount, kMaxFormFields); ++i) formStash[i] = formValue[i];
}

// Brings back only the values; positions, widths and kinds must still be those of the stashed
// form.
void RestoreFormValues() {
  for (int i = 1; i <= std::min(formFieldCount, kMaxFormFields); ++i) formValue[i] = formStash[i];
}

void ShowEditKeysHint() {
  UseRole(Role::Help);
  // The literals are split after \x9F because a hex escape takes in every hex digit that follows,
  // and the digit of the key name would become part of it.
  PrintAt(25, 1,
          "\x11\xC4/\xC4\x10 \x18/\x19 Tab/Sh-Tab \x11\xD9 PgUp/Dn Home/End Ctl-C/P/D "
          "Ins/Del/Bksp \x9F"
          "1/\x9F"
          "2/\x9F"
          "3 ESC/\x9F"
          "10");
}

void ShowEditKeysBox() {
  UseRole(Role::Help);
  std::string line(80, '\xCD');
  // Index 14 is column 15, where the dividers of the three rows below stand. Their labels fill 16
  // columns, so the key lists start at column 17.
  line[14] = '\xD1';
  PrintAt(22, 1, line);
  UseRole(Role::DataField);
  PrintAt(22, 31, "\xB5 Help:  Edit Keys \xC6");
  UseRole(Role::Help);
  PrintAt(23, 1, "Within Field  \xB3 ");
  PrintAt(24, 1, "Change Fields \xB3 ");
  PrintAt(25, 1, "Other Keys    \xB3 ");
  PrintAt(23, 17,
          "\x11\xC4\xC4/\xC4\xC4\x10  Home/End  Ctl-Home/End  Ins  Del/Bksp  Ctl-D=Del Field ");
  PrintAt(24, 17,
          "\x18/\x19  Tab/Shift-Tab  \x11\xC4\xD9  PgUp/PgDn  Ctl-C/P=Cut/Paste  \x9F"
          "9=Print ");
  PrintAt(25, 17,
          "\x9F"
          "1=Topic Help  \x9F"
          "2/\x9F"
          "3=Edit Keys/Tips  \x9F"
          "10=Fast Save  ESC=Quit    ");
}

// The value is stored as given and fitted to the width only by EditFields. formFieldCount is not
// touched; the caller sets it.
void SetFormField(int i, const std::string& value, int row, int col, int width, FieldKind type) {
  formValue[i] = value;
  formRow[i] = row;
  formCol[i] = col;
  formWidth[i] = width;
  formType[i] = type;
}

void ResetFieldEditorState() {
  formFieldCount = 0;
  formValue.fill("");
  formRow.fill(0);
  formCol.fill(0);
  formWidth.fill(0);
  formType.fill(kFieldText);
  formOriginal.fill("");
  formStash.fill("");
  formChanged = false;
  clipBuffer.clear();
  // Fields count from 1, so 0 matches none, and a paste is checked until something has been cut or
  // copied.
  clipField = 0;
  insertMode = EditMode::Typeover;
  editKeyCount = 0;
}

}  // namespace tellara
