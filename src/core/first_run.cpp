/*
 * First-run setup is SetDefaultOptions alone; personal details and colours stay untouched.
 */
#include "core/first_run.h"

#include "core/settings.h"

namespace tellara {

void ShowTitleScreen() {}
void InitialSetup() {
  SetDefaultOptions();
}
void CheckRequiredFiles() {}

}  // namespace tellara
