// View on Screen: the records that pass the filters, one at a time in the
// record form's frame, in file order; Space for the next, F9 to print the one
// shown, Esc to leave.
#pragma once

namespace tellara {

void ViewCompleteRecords();

}  // namespace tellara
