#include "options/sound_effects.h"

#include <string>

#include "core/options_file.h"
#include "core/settings.h"
#include "options/option_form.h"
#include "screen/field_editor.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr int kEsc = 27, kF1 = 59, kF2 = 60, kF3 = 61;

// Writes `text` on `row` the way this screen places its lines; returns its
// first column.
int PrintPlaced(int row, const std::string& text) {
  const int col = OptionColumn(static_cast<int>(text.size()));
  PrintAt(row, col, text);
  return col;
}

}  // namespace

void SoundEffectsScreen() {
  std::string answer = "N";
  for (;;) {
    const std::string current = soundSetting == "ON" ? "ON" : "OFF";
    const std::string other = soundSetting == "ON" ? "OFF" : "ON";

    UseRole(Role::WorkSpace);
    ClearScreen();
    UseRole(Role::TitlePrompt);
    PrintPlaced(6, "SOUND EFFECTS");
    UseRole(Role::Text);
    PrintPlaced(11, "Sound effects are currently " + current);
    const std::string question = "Turn sound effects " + other + " ( es/ o)?  ";
    const int questionCol = PrintPlaced(14, question);
    HighlightYesNo(14, questionCol, question);

    formFieldCount = 1;
    const int length = static_cast<int>(question.size());
    SetFormField(1, answer, 14, static_cast<int>(40 + length / 2.0), 1, kFieldYesNo);
    ShowEditKeysHint();
    EditFields();

    const int code = lastKeyCode;
    answer = UpperCase(formValue[1]);
    // With the Data Field colours made invisible the field answers with one
    // key and hands back the key instead of the value.
    if (code == 'Y' || code == 'y') answer = "Y";
    if (code == 'N' || code == 'n') answer = "N";
    if (code == kF1 || code == kF2 || code == kF3) {
      helpTopic = code == kF1   ? "TOGGLING SOUND ON/OFF"
                  : code == kF2 ? "EDITING KEYS"
                                : "EDITING TIPS";
      ShowHelp();
      continue;
    }
    if (code == kEsc) return;
    if (TrimBlanks(answer) == "Y") {
      soundSetting = other;
      SaveOptions();  // its done sound is heard only when sound is now on
    }
    return;
  }
}

}  // namespace tellara
