/*
 * Runs a screen described by an OptionScreen: Draw prints it, Fill copies the settings into the
 * shared form fields, and Store turns the typed values back into settings by each field's rule.
 * RunOptionScreen wraps these steps as callbacks for RunOptionForm, which writes the options file
 * after a store. The small conversion functions below serve the store rules.
 */
#include "options/option_form.h"

#include <algorithm>

#include "core/options_file.h"
#include "core/settings.h"
#include "core/text.h"
#include "screen/field_editor.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

void Draw(const OptionScreen& screen) {
  UseRole(Role::TitlePrompt);
  PrintAt(screen.titleRow, OptionColumn(static_cast<int>(screen.title.size())), screen.title);
  UseRole(Role::Text);
  for (const OptionLine& line : screen.lines) PrintAt(line.row, line.col, line.text);
  // A second pass, because printing a line's text puts blanks where its Y and N belong.
  for (const OptionLine& line : screen.lines) HighlightYesNo(line.row, line.col, line.text);
}

// What a field shows of its setting.
std::string Shown(StoreRule rule, const std::string& setting) {
  // "YES" shows as "Y". An empty setting gives an empty field, as substr(0, 1) is valid on an
  // empty string.
  return rule == StoreRule::YesNo ? setting.substr(0, 1) : setting;
}

void Fill(const OptionScreen& screen) {
  formFieldCount = static_cast<int>(screen.fields.size());
  for (size_t i = 0; i < screen.fields.size(); ++i) {
    const OptionField& f = screen.fields[i];
    // Form fields count from 1 and the vector from 0, so fields[0] is form field 1. Store relies
    // on the same shift when it reads formValue.
    SetFormField(static_cast<int>(i + 1), Shown(f.rule, *f.setting), f.row, f.col, f.width, f.kind);
  }
}

std::string Stored(StoreRule rule, const std::string& value) {
  switch (rule) {
    case StoreRule::Check:
      return CheckMark(value);
    case StoreRule::Number:
      return NumberAsTyped(value);
    case StoreRule::CountOrZero:
      return CountOrZero(value);
    case StoreRule::FromOne:
      return FromOne(value);
    case StoreRule::UpperCase:
      return UpperCase(CleanValue(value));
    case StoreRule::YesNo:
      // Lower case counts too: "y" gives "YES", while an empty field gives "NO".
      return UpperCase(CleanValue(value)) == "Y" ? "YES" : "NO";
    case StoreRule::Typed:
      break;
  }
  return CleanValue(value);
}

void Store(const OptionScreen& screen) {
  for (size_t i = 0; i < screen.fields.size(); ++i) {
    const OptionField& f = screen.fields[i];
    *f.setting = Stored(f.rule, formValue[i + 1]);
  }
}

}  // namespace

void AddCheckBox(OptionScreen& screen, int row, const std::string& label, std::string* setting) {
  std::string text = Blanks(20) + label;
  // Pads the line to 56 columns so that "[" stands in column 57 and the field in 58, between the
  // brackets. A label of more than 36 characters would be cut here.
  text.resize(56, ' ');
  screen.lines.push_back({row, text + "[ ]"});
  screen.fields.push_back({setting, row, 58, 1, kFieldCheck, StoreRule::Check});
}

void AddNumber(OptionScreen& screen, int row, int col, int width, std::string* setting,
               StoreRule rule) {
  screen.fields.push_back({setting, row, col, width, kFieldDigits, rule});
}

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

FormResult RunOptionScreen(const OptionScreen& screen) {
  // The callbacks refer to the caller's `screen` without copying it, so they are valid only while
  // this call runs.
  return RunOptionForm({
      .draw = [&screen] { Draw(screen); },
      .fill = [&screen] { Fill(screen); },
      .validate = screen.validate,
      .store = [&screen] { Store(screen); },
      .print = screen.print,
      .topic = screen.topic,
      .promptRow = screen.promptRow,
      .question = screen.question,
      .editKeysBox = screen.editKeysBox,
      .alwaysAsk = screen.alwaysAsk,
  });
}

FormResult RunOptionForm(const FormScreen& form) {
  const FormResult result = RunFormScreen(form);
  if (result == FormResult::Stored) SaveOptions();
  return result;
}

std::string CheckMark(const std::string& value) {
  return Ticked(UpperCase(CleanValue(value))) ? "X" : " ";
}

std::string NumberAsTyped(std::string value) {
  // Unfilled positions may hold NUL characters; as blanks they fall to TrimRight, so "7" followed
  // by a NUL becomes "7".
  std::replace(value.begin(), value.end(), '\0', ' ');
  return TrimRight(value);
}

std::string CountOrZero(const std::string& value) {
  const std::string typed = NumberAsTyped(value);
  return typed.empty() ? "0" : typed;
}

std::string FromOne(const std::string& value) {
  const std::string typed = NumberAsTyped(value);
  return NumericValue(typed) == 0 ? "1" : typed;
}

}  // namespace tellara
