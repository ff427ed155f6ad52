// Message boxes, the key wait, the yes/no prompt, the Esc hint, the progress
// box and the sound effects.
#pragma once

#include <string>

namespace tellara {

inline std::string yesNoPrompt;         // the question going in, "YES" or "NO" coming out
inline std::string warningTone = "NO";  // "YES": the next AskYesNo sounds the warning tone

void ShowMessage();
void WaitForAnyKey();
void ShowAbortHint();
void ShowProgressBox();
void AskYesNo();
void ShowFullScreenMessage();
void ShowNoMatchMessage();

// The progress of a pass: "### %" on row boxTop + 3 at `percentCol` and the
// 50-cell bar on row boxTop + 4 at `barCol`, for `done` of `total`.
void DrawProgress(long done, long total, int percentCol, int barCol);

void PlayDoneSound();
void PlayNothingSound();
void PlayProblemSound();
void PlayErrorSound();
void PlayBeep();
void PlayPromptTone();
void PlayWarningTone();

void ResetMessagesState();

}  // namespace tellara
