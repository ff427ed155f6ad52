// Working values prepared at start-up and shared by the whole program.
#pragma once

#include <array>
#include <string>

namespace tellara {

// Month names for 1 to 12; entry 0 stays empty.
inline const std::array<std::string, 13> monthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

inline std::string filterSummary = "NONE";     // the active filters, shown on the status line
inline std::string deleteMode = "NO";          // "YES" while the picker chooses records to delete
inline int printTopMargin = 3;                 // report top margin in lines
inline int printLeftMargin = 4;                // report left margin column
inline std::string helpSeeAlso;                // the help viewer's cross-reference line
inline std::string initialSetupActive = "NO";  // "YES" while the first-run set-up runs
inline bool dateCheckOnly = false;             // the command line asked for the date check only
inline bool errorHandlerArmed = false;         // unexpected failures go to the error handler

// Puts every program-wide value back to its start-of-run state.
void ResetProgramState();

}  // namespace tellara
