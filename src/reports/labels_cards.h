// Mailing labels and note cards: each record that passes the filters gives a
// home piece and a work piece, as the print options ask, each of a fixed
// number of lines (6 for a one-inch label, 18 for a three-inch card) so that
// continuous stock stays aligned. On paper the pieces are moved by the
// adjustments and printing can pause for a new sheet after a number of
// pieces; in a text file they stand at their base columns.
#pragma once

#include "data/record.h"
#include "reports/report_run.h"

namespace tellara {

class ReportSink;

// Positions used on the sheet being printed: its pieces, and on the first
// sheet the positions before the start position.
inline int piecesSincePause;

// The positions of a test sheet for continuous stock, which has no sheets:
// the first shows the adjustments, the second the step to the next.
inline constexpr long kContinuousTestPositions = 2;

// The labels (Labels) or cards (Rolodex) of reportKind on the printer,
// or into a text file; refused with the format's message when neither home
// nor work pieces are ticked.
void PrintLabelsOrCards();
void WriteLabelsOrCardsToFile();

// A sheet to check the adjustments with before labels (Labels) or cards
// (Rolodex) are spent: for every position of a sheet (`pauseAfter` of them;
// kContinuousTestPositions on continuous stock) the outline of the area its
// piece is printed in, numbered, moved by the adjustments as the pieces are.
// One print job, then the printed sound.
void PrintTestSheet(ReportKind kind, long adjVertical, long adjHorizontal, long pauseAfter);

// The pieces of one record, as the runs write them: its home label and work
// label, or its home card and work card. On paper each printed piece is
// followed by PauseForNextSheet.
void WriteLabels(const ContactRecord& record, ReportSink& sink);
void WriteCards(const ContactRecord& record, ReportSink& sink);

void ResetLabelsCardsState();

}  // namespace tellara
