// The fixed layout of every printed page: the margins the report run and
// the generators place their lines by, and how the spooler lays the page out.
#pragma once

#include "platform/platform.h"

namespace tellara {

inline int printTopMargin;   // empty lines at the top of every printed page
inline int printLeftMargin;  // the column printed lines start in

// Reports on paper: 12 characters and 7.5 lines to the inch inside half-inch
// margins give 87 x 80 on A4 and 90 x 75 on Letter, room to spare for the
// longest page a report sends (3 empty lines, a header of 4, 63 counted lines
// and the closing rule, none wider than 79 columns), on either paper.
extern const platform::PageFormat kReportPageFormat;
// Labels and cards: 10 characters and 6 lines to the inch, the pitch their
// layouts are made for (a label is 6 lines, a card 18), with no margins of
// the spooler's own (the adjustments are the user's margins), on the
// printer's own paper.
extern const platform::PageFormat kPiecePageFormat;
// An envelope: the same pitch and no margins, on a page of the envelope's
// size, `length` inches across and `width` inches high.
platform::PageFormat EnvelopePageFormat(long length, long width);

void ResetPageLayoutState();

}  // namespace tellara
