#include "options/option_form.h"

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

std::string CountOrZero(const std::string& value) {
  const std::string digits = CleanValue(value);
  return digits.empty() ? "0" : digits;
}

}  // namespace tellara
