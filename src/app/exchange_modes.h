// The command-line modes that exchange contacts with other programs without
// the screen: --export, --import, --query and --sync, each run on the words
// after its option in the TELLARA directory (a FILE or VDIR named is where
// the user is).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tellara {

// Each gives the exit status (0 done; 1 refused or failed, said on standard
// error; a query that finds no address, 1 as well), or nothing when the
// words are not the ones it takes: "vcard|csv [FILE]", "FILE [--dry-run]",
// "TEXT" and "VDIR". A mode that writes a file takes the directory first and
// refuses while another TELLARA has it.
std::optional<int> RunExport(const std::vector<std::string>& words);
std::optional<int> RunImport(const std::vector<std::string>& words);
std::optional<int> RunQuery(const std::vector<std::string>& words);
// --sync VDIR: brings zeb.dat and the vdir VDIR into step; 0 when they are.
std::optional<int> RunSync(const std::vector<std::string>& words);

}  // namespace tellara
