// The sound effects: short sequences of tones, played only while
// soundSetting is "ON". The program goes on while they sound: the tone
// generator plays them in order from its queue (platform.h). Where no tone
// can be heard, the beep, the warning tone and the problem sound ring the
// terminal bell instead.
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
