#include "app/startup.h"

#include "app/error_handler.h"
#include "app/first_run.h"
#include "app/main_menu.h"
#include "app/title_screen.h"
#include "core/colour_schemes.h"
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
  // Held for the rest of the process; the system lets go of it at the end.
  static platform::DirectoryLock hold;
  if (!hold.Take(platform::current.directory)) {
    throw Failure{Failure::kOwnReport, 0,
                  "TELLARA is running in this directory already; use that one, or end it first"};
  }
  for (const char* name : {kDataFileName, kBackupFileName, kOptionsFileName, kSyncStateFileName,
                           kSyncConflictsFileName}) {
    platform::RemoveLeftoverNewFile(name);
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
    if (!platform::FileExists(kOptionsFileName)) {
      SetDefaultColors();
      soundSetting = "ON";
      InitialSetup();
    } else {
      LoadOptions();
    }
    CheckRequiredFiles();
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
