#include "data/file_menu.h"

namespace tellara {

void ZebFileMenu() {}

}  // namespace tellara
