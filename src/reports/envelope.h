// Envelopes: one record chosen from the picker, its home or work address
// printed half-way down the envelope and the user's return address in the
// top left corner, as one print job on a page of the envelope's size.
#pragma once

#include <string>

#include "data/record.h"
#include "reports/report_lines.h"

namespace tellara {

class ReportSink;

inline Address envChoice;  // the address the envelope is printed with (H or W on the screen)

// REPORT FORMAT MENU entry 7: the picker, "Print Home or Work Address:",
// "Ready to Print", then the envelope and the done sound. Returns to the
// menu after printing or when the user declines at any step.
void PrintEnvelope();

// What an envelope for `record` and envChoice holds, from the envelope
// settings and the personal data: the vertical adjustment, the return
// address, the address block from line 3 x width + address adjustment + 1
// and the feed after it (never past the envelope's last line).
void WriteEnvelope(const ContactRecord& record, ReportSink& sink);

void ResetEnvelopeState();

}  // namespace tellara
