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

// How the printing confirmation ended.
enum class PrintAnswer { Print, Cancel, Help };
// "Begin printing (Yes/No)?" answered with one key: Y, Enter (and the other
// keys that end the editing) print; N and Esc cancel; F1 asks for help, which
// the caller shows before asking again. formFieldsReady true keeps the
// answer typed before the help.
PrintAnswer ConfirmPrinting();
// The confirmation as the printer run asks it: with its help page on F1,
// until the user answers. True to print.
bool AskToBeginPrinting();

// The directory as row 11 of the name prompt shows it: a path too long for
// the line loses its middle to "...", so that the line ends by column 79.
std::string ShortenedDirectory(const std::string& directory);

}  // namespace tellara
