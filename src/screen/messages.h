// Message boxes, the key wait, the yes/no prompt, the Esc hint and the
// progress box. The sound effects they play are in core/sounds.h.
#pragma once

#include <string>
#include <string_view>

namespace tellara {

extern std::string yesNoPrompt;  // the question going in, "YES" or "NO" coming out
inline bool warningTone;         // true: the next AskYesNo sounds the warning tone

void ShowMessage();
// Returns the key that was struck (one byte, or zero and a scan code).
std::string WaitForAnyKey();
void ShowAbortHint();
void ShowProgressBox();
void AskYesNo();
void ShowFullScreenMessage();
void ShowNoMatchMessage();

// The same with their text and row as arguments; each still sets boxTop and
// textLines(0) as the operation above reads them.
void ShowMessage(std::string_view message, int top);
std::string WaitForAnyKey(int top);
void ShowAbortHint(int top);
void ShowProgressBox(std::string_view title);
void ShowFullScreenMessage(std::string_view message);
void ShowNoMatchMessage(std::string_view message);
// Asks `question` with AskYesNo in a box at `row`; true for "YES".
bool Confirm(std::string_view question, int row);

// The progress of a pass: "### %" on row boxTop + 3 at `percentCol` and the
// 50-cell bar on row boxTop + 4 at `barCol`, for `done` of `total`. The
// terminal is brought up to date whenever that changes what the box shows.
void DrawProgress(long done, long total, int percentCol, int barCol);

void ResetMessagesState();

}  // namespace tellara
