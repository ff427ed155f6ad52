// The help viewer: a full page of help for `helpTopic`, with cross-references.
//
// The pages live in zeb.hlp (128-byte records, one line each, 22 lines to a
// page) and are found through zeb.idx (first record, topic, cross-reference
// line). Every page accepts M (the MAIN MENU page) and H (the HELP page); some
// pages accept further letters that lead to related pages.
#pragma once

#include <string>

namespace tellara {

extern std::string helpSeeAlso;  // the cross-reference line of the page last shown

// Shows the page of helpTopic and lets the user move between pages; returns on
// Esc with helpTopic the last page shown and helpSeeAlso its cross-reference
// line. The whole screen is left in the help colours, so the caller redraws.
// A topic missing from zeb.idx, a page missing from zeb.hlp or a help file
// that cannot be read is a Failure for the run-time error handler.
void ShowHelp();

void ResetHelpViewerState();

}  // namespace tellara
