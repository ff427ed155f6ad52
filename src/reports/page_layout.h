// The fixed layout of every printed page: the margins the report run and
// the generators place their lines by.
#pragma once

namespace tellara {

inline int printTopMargin;   // empty lines at the top of every printed page
inline int printLeftMargin;  // the column printed lines start in

void ResetPageLayoutState();

}  // namespace tellara
