// The help viewer: a full page of help for `helpTopic`, with cross-references.
#pragma once

namespace tellara {

// Shows the page of helpTopic and lets the user move between pages; returns on Esc.
void ShowHelp();

}  // namespace tellara
