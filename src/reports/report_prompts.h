// The two prompts before a report run: the name of the text file, and
// "Begin printing (Yes/No)?".
#pragma once

#include <string>

namespace tellara {

// The text-file name prompt: the name (offered as reportKind) and the
// extension (offered as TXT). On acceptance sets textFileName (upper case)
// and reportDate and returns true; Esc sets abortFlag and returns
// false. The names of the program's own files are refused, and an existing
// file is replaced only after "File Already Exists - Overwrite".
bool AskTextFileName();

// "Begin printing (Yes/No)?" answered with one key, the form of the printer
// runs: Y, Enter (and the other keys that end the editing) print and return
// true; N and Esc cancel, set abortFlag and return false; F1 shows the page
// on printing and asks again.
bool AskToBeginPrinting();

// The directory as row 11 of the name prompt shows it: a path too long for
// the line loses its middle to "...", so that the line ends by column 79.
std::string ShortenedDirectory(const std::string& directory);

}  // namespace tellara
