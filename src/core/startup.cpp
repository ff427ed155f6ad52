#include "core/startup.h"

#include <cctype>

#include "core/first_run.h"
#include "core/main_menu.h"
#include "core/options_file.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "data/data_file.h"
#include "options/colour_schemes.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/screen_io.h"

namespace tellara {

bool IsDateCheckCommand(const std::string& commandLine) {
  size_t start = commandLine.find_first_not_of(' ');
  std::string word = start == std::string::npos ? "" : commandLine.substr(start);
  for (auto& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word == "CHECK" || word == "C";
}

int RunProgram(const std::vector<std::string>& args) {
  std::string commandLine;
  for (const auto& arg : args) commandLine += (commandLine.empty() ? "" : " ") + arg;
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

    initialSetupActive = "NO";
    helpSeeAlso.clear();
    maxRecords = 1000;
    filterSummary = "NONE";
    deleteMode = "NO";
    printLeftMargin = 4;
    printTopMargin = 3;

    if (checkAtStartup == "YES") {
      // The important-date check runs here once it exists. The error handler is
      // armed by then, so a failure in the check must be reported by it and
      // lead to the main menu, as failures in the main menu do, not end the
      // program. The date-check-only run then ends with the screen cleared to
      // light grey on black.
      if (dateCheckOnly) {
        SetColor(7, 0);
        ClearScreen();
        return 0;
      }
    }
    MainMenu();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

}  // namespace tellara
