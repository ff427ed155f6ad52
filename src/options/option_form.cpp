#include "options/option_form.h"

#include "core/options_file.h"
#include "core/program_state.h"
#include "platform/platform.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF9 = 67, kF10 = 68;

}  // namespace

std::string TrimBlanks(const std::string& text) {
  std::string out = text;
  for (auto& c : out) {
    if (c == '\0') c = ' ';
  }
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string UpperCase(const std::string& text) {
  std::string out = text;
  for (auto& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

int OptionColumn(int length) {
  return (80 - length) / 2;
}

void HighlightYesNo(int row, int col, const std::string& text) {
  const auto at = text.find("( es/ o)");
  if (at == std::string::npos) return;
  UseRole(Role::TextHighlight);
  PrintAt(row, col + static_cast<int>(at) + 1, "Y");
  PrintAt(row, col + static_cast<int>(at) + 5, "N");
}

void RunOptionForm(const OptionForm& form) {
  const bool firstRun = form.firstRunRules && initialSetupActive == "YES";
  bool firstTime = true;
  for (;;) {
    UseRole(Role::WorkSpace);
    ClearScreen();
    form.draw();
    // The fields are laid out afresh each time; after help they get back the
    // values that were being edited.
    form.fill();
    if (firstTime) {
      if (!firstRun) SnapshotFormValues();
      firstTime = false;
    } else {
      RestoreFormValues();
    }
    if (form.editKeysBox) {
      ShowEditKeysBox();
    } else {
      ShowEditKeysHint();
    }

    bool redraw = false;
    while (!redraw) {
      EditFields();
      const int code = lastKeyCode;
      if (code == kF1 || code == kF2 || code == kF3) {
        StashFormValues();
        helpTopic = code == kF1 ? form.topic : code == kF2 ? "EDITING KEYS" : "EDITING TIPS";
        ShowHelp();
        redraw = true;
        continue;
      }
      if (code == kF9 && form.print != nullptr) {
        form.print();
        continue;
      }
      if (code != kF10) {
        // Enter on the last field, Esc, or F9 without a meaning of its own.
        if (!firstRun) {
          FormValuesChanged();
          if (formChanged == "NO") return;
        }
        boxTop = form.promptRow;
        yesNoPrompt = form.question;
        AskYesNo();
        if (yesNoPrompt == "NO") {
          if (firstRun) throw ProgramExit{0};
          return;
        }
      }
      if (form.validate != nullptr && !form.validate()) continue;
      form.store();
      SaveOptions();
      return;
    }
  }
}

}  // namespace tellara
