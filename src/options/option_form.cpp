#include "options/option_form.h"

#include <algorithm>

#include "core/options_file.h"
#include "core/text.h"

namespace tellara {

FormResult RunOptionForm(const FormScreen& form) {
  const FormResult result = RunFormScreen(form);
  if (result == FormResult::Stored) SaveOptions();
  return result;
}

std::string CheckMark(const std::string& value) {
  return UpperCase(CleanValue(value)) == "X" ? "X" : " ";
}

std::string NumberAsTyped(std::string value) {
  std::replace(value.begin(), value.end(), '\0', ' ');
  return TrimRight(value);
}

std::string CountOrZero(const std::string& value) {
  const std::string typed = NumberAsTyped(value);
  return typed.empty() ? "0" : typed;
}

}  // namespace tellara
