// The TELLARA directory that every mode of the program works in, as the
// environment chooses it, and the support files that the installation
// brings into it.
#pragma once

#include <string>

namespace tellara {

// The TELLARA directory, an absolute path: $TELLARA_DIR when it is set (a
// relative one, "." too, from the directory tellara is started in), otherwise
// $XDG_DATA_HOME/tellara, otherwise ~/.local/share/tellara. An XDG_DATA_HOME
// that is no absolute path is ignored, as the XDG base directory rules ask.
// Throws a failure when none can be told (no TELLARA_DIR and no home folder).
std::string ChosenTellaraDirectory();
// Makes the chosen directory where it is missing, with mode 0700, and makes
// it the working directory: from then on the program works in its current
// directory. Throws a failure naming the directory when it cannot.
void EnterTellaraDirectory();
// A FILE that the user named on the command line, as a full path: it is
// where the user started tellara, whatever directory the program then works
// in. An empty word stays empty.
std::string UserPath(const std::string& word);

// Where an installation keeps the support files: share/tellara beside the
// bin folder of the program (so any prefix, or an unpacked package, works);
// empty when the program cannot tell where it is.
std::string InstalledSupportDirectory();
// Copies zeb.err, zeb.hlp and zeb.idx from the folder `from` into the
// TELLARA directory where it lacks them or holds other bytes (another
// version's). A file that `from` lacks is left to the required-files check,
// as is a name in the directory that is no regular file. No other file of
// the directory is touched. Throws a failure when a copy cannot be written.
void InstallSupportFiles(const std::string& from);

}  // namespace tellara
