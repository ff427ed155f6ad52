#include "options/option_form.h"

#include "core/options_file.h"

namespace tellara {

FormResult RunOptionForm(const FormScreen& form) {
  const FormResult result = RunFormScreen(form);
  if (result == FormResult::Stored) SaveOptions();
  return result;
}

}  // namespace tellara
