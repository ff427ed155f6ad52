// The sound effects: short sequences of tones, played to the end before the
// program goes on, and only while soundSetting is "ON".
#pragma once

namespace tellara {

void PlayDoneSound();     // a rising run: a task is done, a file written
void PlayUndoneSound();   // the same run falling: the session's changes are undone
void PlayNothingSound();  // two falling tones: nothing to show
void PlayProblemSound();  // a falling sweep: a problem the user must see to
void PlayErrorSound();    // three low tones: the error box
void PlayBeep();          // a refused key or value
void PlayPromptTone();    // a yes/no question
void PlayWarningTone();   // a yes/no question that warns
void PlayPrintedSound();  // two rising tones: a single record was sent to the printer

}  // namespace tellara
