#include "options/sound_effects.h"

#include <string>

#include "core/options_file.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/platform.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// Writes `text` on `row` the way this screen places its lines; returns its
// first column.
int PrintPlaced(int row, const std::string& text) {
  const int col = OptionColumn(static_cast<int>(text.size()));
  PrintAt(row, col, text);
  return col;
}

std::string CurrentSetting() {
  return soundSetting == "ON" ? "ON" : "OFF";
}
std::string OtherSetting() {
  return soundSetting == "ON" ? "OFF" : "ON";
}
std::string Question() {
  return "Turn sound effects " + OtherSetting() + " ( es/ o)?  ";
}

void Draw() {
  UseRole(Role::TitlePrompt);
  PrintPlaced(6, "SOUND EFFECTS");
  UseRole(Role::Text);
  PrintPlaced(11, "Sound effects are currently " + CurrentSetting());
  const std::string question = Question();
  const int questionCol = PrintPlaced(14, question);
  HighlightYesNo(14, questionCol, question);
}

// The answer field stands right after the question.
void Fill() {
  formFieldCount = 1;
  const int length = static_cast<int>(Question().size());
  SetFormField(1, "N", 14, static_cast<int>(40 + length / 2.0), 1, kFieldYesNo);
}

void Store() {
  std::string answer = UpperCase(formValue[1]);
  // With the Data Field colours made invisible the field answers with one
  // key and hands back the key instead of the value.
  const int code = lastKeyCode;
  if (code == 'Y' || code == 'y') answer = "Y";
  if (code == 'N' || code == 'n') answer = "N";
  if (CleanValue(answer) == "Y") {
    soundSetting = OtherSetting();
    // Switched off: what is still sounding stops at once.
    if (soundSetting != "ON") platform::current.tones->Silence();
    SaveOptions();  // its done sound is heard only when sound is now on
  }
}

}  // namespace

void SoundEffectsScreen() {
  // No save question: the answer itself is the question.
  RunFormScreen({
      .draw = Draw,
      .fill = Fill,
      .store = Store,
      .beforeHelp = [] { formValue[1] = UpperCase(formValue[1]); },
      .topic = "TOGGLING SOUND ON/OFF",
  });
}

}  // namespace tellara
