/*
 * Fills in the page formats and margins; an envelope's format is a copy of the piece format with
 * only its media changed.
 */
#include "reports/page_layout.h"

#include <string>

namespace tellara {

// The program-wide values reports/page_layout.h declares.
const platform::PageFormat kReportPageFormat{12, 7.5, 36, ""};
const platform::PageFormat kPiecePageFormat{10, 6, 0, ""};

platform::PageFormat EnvelopePageFormat(long length, long width) {
  platform::PageFormat format = kPiecePageFormat;
  // Length 9 and width 4 give "Custom.9x4in".
  format.media = "Custom." + std::to_string(length) + "x" + std::to_string(width) + "in";
  return format;
}

void ResetPageLayoutState() {
  printTopMargin = 3;
  printLeftMargin = 4;
}

}  // namespace tellara
