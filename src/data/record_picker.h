// The record picker: the lettered, alphabetical list of the records that pass
// the filters, twenty to a page, from which every screen chooses one record;
// and the FILE IS EMPTY message shown instead of it when there are no records.
#pragma once

#include <string>
#include <string_view>

namespace tellara {

// Whether the picker lets "*" through, and whether it was pressed.
enum class DeleteMode {
  Off,       // no "*": choosing one record
  Deleting,  // the delete list is open: "*" chooses all records shown
  All,       // "*" was pressed
};

inline bool formAbandoned;     // true when a form or the picker was left without a result
inline int pickerPage;         // the page of the list on screen
inline int pickerLine;         // lines shown on the current page, 0 to 20
inline int pickedLine;         // the line chosen on the current page, 1 to 20
inline DeleteMode deleteMode;  // Off, Deleting while the delete list is open, All after "*"

// Lists the records in name order with textLines(1) as the prompt. Callers
// test, in this order: formAbandoned (Esc or nothing to show); keyPressed
// " " (Space after the end of the list); lastKeyCode keys::kF1 (help was
// shown, list again); deleteMode All ("*" while deleting); otherwise
// pickerPage and pickedLine name the chosen line (see PickedRecordNumber).
// ChooseRecord below makes those tests once for every screen.
void PickRecord();
// The record number behind pickerPage and pickedLine, from nameIndexAux;
// `entry` (when given) receives the entry's index position. 0 when none.
int PickedRecordNumber(int* entry = nullptr);

// How the user left the list.
enum class Pick {
  Chosen,  // one record: PickResult::record and ::entry name it
  Left,    // Esc, Space after the end of the list, or no record to show
  All,     // "*" on a list that lets it through
};
struct PickResult {
  Pick outcome;
  int record = 0;  // the chosen record's number (Chosen)
  int entry = 0;   // its position in the name index (Chosen)
};
// The picker as every screen runs it: `prompt` under the list, `topic` the
// help page of F1, after which the list starts again from its first page.
// With `allowAll`, "*" chooses all the records shown: deleteMode is Deleting
// while the list is open and Off again when ChooseRecord returns.
// formAbandoned is false on return.
PickResult ChooseRecord(std::string_view prompt, std::string_view topic, bool allowAll = false);
// The "FILE IS EMPTY" message naming the refused action ("EDIT", "DELETE", ...).
void ShowEmptyFileMessage(const std::string& word);

void ResetRecordPickerState();

}  // namespace tellara
