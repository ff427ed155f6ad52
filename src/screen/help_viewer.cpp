#include "screen/help_viewer.h"

namespace tellara {

// Placeholder until the viewer lands: the caller redraws its screen.
void ShowHelp() {}

}  // namespace tellara
