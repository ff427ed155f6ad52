// The field editor every data-entry screen uses, the shared form buffers it
// edits, the cut/paste buffer, and the two editing-keys help displays.
#pragma once

#include <array>
#include <string>

namespace tellara {

inline constexpr int kMaxFormFields = 47;  // the most fields one screen may have

// Field kinds (formType): which printable characters a field accepts. The
// numbers are those of the kinds' descriptions.
enum class FieldKind {
  Text = 0,      // every printable character but the double quote
  Digits = 1,    // blank and 0-9
  Any = 2,       // every printable character
  Check = 3,     // blank, "X", "x"
  FileName = 6,  // characters allowed in a file name
  YesNo = 7,     // "Y", "y", "N", "n" (answers at once in the one-key mode)
  State = 8,     // letters
  Zip = 9,       // blank, "-", digits, letters
};
// The names the screens describe their fields with.
inline constexpr FieldKind kFieldText = FieldKind::Text;
inline constexpr FieldKind kFieldDigits = FieldKind::Digits;
inline constexpr FieldKind kFieldAny = FieldKind::Any;
inline constexpr FieldKind kFieldCheck = FieldKind::Check;
inline constexpr FieldKind kFieldFileName = FieldKind::FileName;
inline constexpr FieldKind kFieldYesNo = FieldKind::YesNo;
inline constexpr FieldKind kFieldState = FieldKind::State;
inline constexpr FieldKind kFieldZip = FieldKind::Zip;

// TYPEOVER or INSERT.
enum class EditMode { Typeover, Insert };

inline int formFieldCount;  // fields of the current screen, 1 to 47
extern std::array<std::string, kMaxFormFields + 1>
    formValue;                                         // value of field i (0: caller's work value)
inline std::array<int, kMaxFormFields + 1> formRow{};  // screen row of field i
inline std::array<int, kMaxFormFields + 1> formCol{};  // screen column of field i's first character
inline std::array<int, kMaxFormFields + 1> formWidth{};       // width of field i in characters
inline std::array<FieldKind, kMaxFormFields + 1> formType{};  // kind of field i
extern std::array<std::string, kMaxFormFields + 1>
    formOriginal;  // trimmed values when the screen was entered
extern std::array<std::string, kMaxFormFields + 1>
    formStash;                  // values held while help covers the form
inline bool formChanged;        // whether a value was changed, set by FormValuesChanged
extern std::string clipBuffer;  // the cut/paste buffer, kept across calls
inline int clipField;           // field of the open form clipBuffer was cut or copied from, or 0
inline EditMode insertMode;     // typeover or insert; TYPEOVER at each call
inline int editKeyCount;        // keys read since entry or the last forward move
// lastKeyCode (screen/menu_engine.h) holds the key that ended EditFields.

// Edits fields 1 to formFieldCount; returns with the ending key in lastKeyCode
// (platform/keys.h): kEnter (Enter in the last field: values cleaned, trailing
// blanks removed), kEsc, kF1, kF2, kF3, kF9, kF10 (values padded or cut to
// width), or 'Y', 'y', 'N', 'n' in the one-key yes/no mode (`oneKeyAnswer`:
// a yes/no field answers with the key at once instead of taking it as typed;
// values as on entry). Ctrl-P beeps and pastes nothing when the text holds
// a character the field would refuse when typed, unless it was cut or copied
// from that same field (clipField) while its form is open: RunFormScreen
// (form_screen.h) sets clipField to 0 as a form opens and as it closes.
void EditFields(bool oneKeyAnswer = false);
// formOriginal(i) = formValue(i) trimmed, for every field.
void SnapshotFormValues();
// formChanged = true when a trimmed value differs from its formOriginal.
void FormValuesChanged();
// formStash(i) = formValue(i), before a help screen.
void StashFormValues();
// formValue(i) = formStash(i), after the screen is drawn again.
void RestoreFormValues();
// The one-line editing-keys hint on row 25.
void ShowEditKeysHint();
// The three-line editing-keys box on rows 22 to 25.
void ShowEditKeysBox();

// Whether a field of `kind` accepts the printable character `c` (32-126).
bool FieldAccepts(FieldKind kind, unsigned char c);
// Fills the buffers of field i in one step (a convenience for screens).
void SetFormField(int i, const std::string& value, int row, int col, int width, FieldKind type);

void ResetFieldEditorState();

}  // namespace tellara
