// Message boxes, the key wait, the yes/no prompt, the Esc hint and the
// progress box. The sound effects they play are in core/sounds.h.
#pragma once

#include <string>

namespace tellara {

inline std::string yesNoPrompt;  // the question going in, "YES" or "NO" coming out
inline std::string warningTone;  // "YES": the next AskYesNo sounds the warning tone

void ShowMessage();
// Returns the key that was struck (one byte, or zero and a scan code).
std::string WaitForAnyKey();
void ShowAbortHint();
void ShowProgressBox();
void AskYesNo();
void ShowFullScreenMessage();
void ShowNoMatchMessage();

// The progress of a pass: "### %" on row boxTop + 3 at `percentCol` and the
// 50-cell bar on row boxTop + 4 at `barCol`, for `done` of `total`. The
// terminal is brought up to date whenever that changes what the box shows.
void DrawProgress(long done, long total, int percentCol, int barCol);

void ResetMessagesState();

}  // namespace tellara
