#include "reports/page_layout.h"

namespace tellara {

void ResetPageLayoutState() {
  printTopMargin = 3;
  printLeftMargin = 4;
}

}  // namespace tellara
