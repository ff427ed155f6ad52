#include "app/startup.h"

#include <unistd.h>

#include <cstdio>

#include "app/error_handler.h"
#include "app/first_run.h"
#include "app/main_menu.h"
#include "app/title_screen.h"
#include "app/vdir_sync.h"
#include "core/colour_schemes.h"
#include "core/extra_options.h"
#include "core/file_names.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "core/text.h"
#include "data/data_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/screen_io.h"
#include "select/date_check.h"

namespace tellara {

bool IsDateCheckCommand(const std::string& commandLine) {
  const std::string word = UpperCase(TrimLeft(commandLine));
  return word == "CHECK" || word == "C";
}

void TakeTellaraDirectory() {
  const std::string& directory = platform::current.directory;
  if (const auto refusal = platform::DirectoryRefusal(directory, ::geteuid())) {
    throw Failure{Failure::kOwnReport, 0, *refusal};
  }
  // Held for the rest of the process; the system lets go of them at the end.
  static platform::DirectoryLock hold;
  static platform::DirectoryLock holdDataFile;
  if (!hold.Take(directory, kLockFileName)) {
    throw Failure{Failure::kOwnReport, 0,
                  "TELLARA is running in this directory already; use that one, or end it first"};
  }
  // A data file that is a link to a file in another directory is held
  // there as well, so that two copies never work on one data file through
  // two directories.
  const auto dataDirectory = platform::DirectoryOfFile(kDataFileName);
  if (dataDirectory && *dataDirectory != platform::DirectoryPath()) {
    if (!holdDataFile.Take(*dataDirectory, kLockFileName)) {
      hold.Release();
      throw Failure{Failure::kOwnReport, 0,
                    std::string(kDataFileName) + " leads to a file in " + *dataDirectory +
                        ", where another TELLARA is running; use that one, or end it first"};
    }
  } else {
    holdDataFile.Release();
  }
  platform::RemoveLeftoversAndTemporaryFiles(kOwnFileNames);
}

void WarnAboutTellaraDirectory() {
  if (const auto refusal = platform::DirectoryRefusal(platform::current.directory, ::geteuid())) {
    std::fprintf(stderr, "tellara: warning: %s\n", PrintableText(*refusal).c_str());
  }
}

int RunProgram(const std::vector<std::string>& args) {
  std::string commandLine;
  for (const auto& arg : args) commandLine += (commandLine.empty() ? "" : " ") + arg;
  // The program-wide values start from their owners' resets, which
  // ResetProgramState ran before the program was started.
  try {
    dateCheckOnly = IsDateCheckCommand(commandLine);
    if (!dateCheckOnly) ShowTitleScreen();
    // Before a first-run setup too, which saves them with the other options.
    LoadExtraOptions();
    if (!platform::FileExists(kOptionsFileName)) {
      SetDefaultColors();
      soundSetting = "ON";
      InitialSetup();
    } else {
      LoadOptions();
    }
    CheckRequiredFiles();
    // Before the backup, which Undo Changes comes back to.
    SyncWithVdirOnScreen();
    ScanDataFile();
    errorHandlerArmed = true;

    if (checkAtStartup == "YES") {
      // The error handler is armed: a failure in the check is reported by it,
      // and the program then goes on as after the check. The date-check-only
      // run ends here with the screen cleared to light grey on black, with
      // status 1 when the check failed.
      bool checked = false;
      RunReportingFailures([&checked] {
        RunDateCheck();
        checked = true;
      });
      if (dateCheckOnly) {
        SetColor(7, 0);
        ClearScreen();
        // Shown before the program lets the terminal go: a terminal without
        // an alternate screen (the Linux console) keeps what it shows then.
        platform::Screen().Flush();
        return checked ? 0 : 1;
      }
    }
    MainMenu();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

void ResetStartupState() {
  dateCheckOnly = false;
}

}  // namespace tellara
