#include "reports/page_layout.h"

#include <string>

namespace tellara {

platform::PageFormat EnvelopePageFormat(long length, long width) {
  platform::PageFormat format = kPiecePageFormat;
  format.media = "Custom." + std::to_string(length) + "x" + std::to_string(width) + "in";
  return format;
}

void ResetPageLayoutState() {
  printTopMargin = 3;
  printLeftMargin = 4;
}

}  // namespace tellara
