#include "screen/form_screen.h"

#include "platform/keys.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// The first row of the editing-keys display the form shows.
int KeysTop(const FormScreen& form) {
  return form.editKeysBox ? 22 : 25;
}

void ShowEditKeys(const FormScreen& form) {
  if (form.oneKeyAnswer) return;
  if (form.editKeysBox) {
    ShowEditKeysBox();
  } else {
    ShowEditKeysHint();
  }
}

// Whether the form compares its values with those it started from.
bool ComparesValues(const FormScreen& form) {
  return !form.question.empty() && !form.alwaysAsk;
}

// The keys that show help on `form`.
bool IsFormHelpKey(const FormScreen& form, int code) {
  return form.oneKeyAnswer ? code == keys::kF1 : IsHelpKey(code);
}

// The colours of fields that cannot be seen, for as long as it lives: the
// Data Field and Input/Edit Field roles in the background of `on`, the Help
// role (the TYPEOVER mark) in the WorkSpace background; the six settings as
// they were afterwards.
class HiddenFieldColours {
 public:
  explicit HiddenFieldColours(Role on)
      : saved_{colInputField_fg, colInputField_bg, colDataField_fg,
               colDataField_bg,  colHelp_fg,       colHelp_bg} {
    const int background = *kColourRoles[static_cast<int>(on)].bg;
    colInputField_fg = colInputField_bg = colDataField_fg = colDataField_bg = background;
    colHelp_fg = colHelp_bg = colWorkSpace_bg;
  }
  ~HiddenFieldColours() {
    int* settings[] = {&colInputField_fg, &colInputField_bg, &colDataField_fg,
                       &colDataField_bg,  &colHelp_fg,       &colHelp_bg};
    for (int i = 0; i < 6; ++i) *settings[i] = saved_[i];
  }
  HiddenFieldColours(const HiddenFieldColours&) = delete;
  HiddenFieldColours& operator=(const HiddenFieldColours&) = delete;

 private:
  int saved_[6];
};

// EditFields as `form` asks for it.
void EditFormFields(const FormScreen& form) {
  std::optional<HiddenFieldColours> hidden;
  if (form.hiddenOn) hidden.emplace(*form.hiddenOn);
  EditFields(form.oneKeyAnswer);
}

}  // namespace

bool IsHelpKey(int code) {
  return code == keys::kF1 || code == keys::kF2 || code == keys::kF3;
}

std::string EditingHelpTopic(int code, const std::string& topic) {
  if (code == keys::kF2) return "EDITING KEYS";
  if (code == keys::kF3) return "EDITING TIPS";
  return topic;
}

void ShowEditingHelp(int code, const std::string& topic) {
  formFieldsReady = true;
  StashFormValues();
  helpTopic = EditingHelpTopic(code, topic);
  ShowHelp();
}

FormResult RunFormScreen(const FormScreen& form) {
  formFieldsReady = false;
  // What is cut or copied from a field pastes back into it for as long as
  // the form is open, across its help screens, and no longer.
  clipField = 0;
  struct ClosesForm {
    ~ClosesForm() { clipField = 0; }
  } closes;
  for (;;) {
    UseRole(Role::WorkSpace);
    ClearScreen();
    form.draw();
    form.fill();
    if (!formFieldsReady) {
      if (ComparesValues(form)) SnapshotFormValues();
    } else {
      RestoreFormValues();
    }
    ShowEditKeys(form);

    for (;;) {
      EditFormFields(form);
      const int code = lastKeyCode;
      if (IsFormHelpKey(form, code)) {
        if (form.beforeHelp) form.beforeHelp();
        ShowEditingHelp(code, form.topic);
        break;  // the whole screen is drawn again
      }
      if (code == keys::kF9 && form.print) {
        form.print();
        continue;
      }
      if (form.oneKeyAnswer && (code == 'N' || code == 'n')) return FormResult::Left;
      if (code != keys::kF10) {
        // Esc, Enter in the last field, or F9 without a meaning of its own.
        if (form.question.empty()) {
          if (code == keys::kEsc) return FormResult::Left;
        } else {
          if (ComparesValues(form)) {
            FormValuesChanged();
            if (!formChanged) return FormResult::Left;
          }
          const bool yes = Confirm(form.question, form.promptRow);
          // The question's box blanks its rows again, the keys among them.
          if (form.promptRow + 2 >= KeysTop(form)) ShowEditKeys(form);
          if (!yes) return FormResult::Left;
        }
      }
      if (form.validate && !form.validate()) continue;
      form.store();
      return FormResult::Stored;
    }
  }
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

void ResetFormScreenState() {
  formFieldsReady = false;
}

}  // namespace tellara
