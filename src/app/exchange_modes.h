// The command-line modes that exchange contacts with other programs without
// the screen: --export, --import and --query.
#pragma once

#include <string>
#include <vector>

namespace tellara {

// Whether the command line asks for one of them (its first word).
bool IsExchangeMode(const std::vector<std::string>& args);

// Runs the mode the command line asks for in the current directory and
// returns the exit status: 0 done, 1 refused or failed (said on standard
// error), 2 for a command line that is not one (with a pointer to --help).
int RunExchangeMode(const std::vector<std::string>& args);

}  // namespace tellara
