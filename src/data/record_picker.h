// The record picker: the lettered, alphabetical list of the records that pass
// the filters, twenty to a page, from which every screen chooses one record;
// and the FILE IS EMPTY message shown instead of it when there are no records.
#pragma once

#include <string>

namespace tellara {

inline std::string formAbandoned;  // "YES" when a form or the picker was left without a result
inline int pickerPage;             // the page of the list on screen
inline int pickerLine;             // lines shown on the current page, 0 to 20
inline int pickedLine;             // the line chosen on the current page, 1 to 20
inline std::string deleteMode;     // "NO"; "YES" while deleting (lets "*" through), "ALL" after "*"

// Lists the records in name order with textLines(1) as the prompt. Callers
// test, in this order: formAbandoned "YES" (Esc or nothing to show);
// keyPressed " " (Space after the end of the list); lastKeyCode keys::kF1 (help was
// shown, list again); deleteMode "ALL" ("*" while deleting); otherwise
// pickerPage and pickedLine name the chosen line (see PickedRecordNumber).
void PickRecord();
// The record number behind pickerPage and pickedLine, from nameIndexAux;
// `entry` (when given) receives the entry's index position. 0 when none.
int PickedRecordNumber(int* entry = nullptr);
// The "FILE IS EMPTY" message naming the refused action ("EDIT", "DELETE", ...).
void ShowEmptyFileMessage(const std::string& word);

void ResetRecordPickerState();

}  // namespace tellara
