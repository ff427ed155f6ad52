// The first-run set-up and the check for the support files.
#include "app/first_run.h"

#include <string>

#include "core/file_names.h"
#include "core/settings.h"
#include "core/sounds.h"
#include "options/personal_data.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {

// Shows the welcome page, puts the default options in place and hands over to PersonalDataScreen.
// It returns only when that screen does, and initialSetupActive stays set until then.
void InitialSetup() {
  initialSetupActive = true;

  menuTop = 6;
  UseRole(Role::WorkSpace);
  ClearScreen();
  UseRole(Role::TitlePrompt);
  PrintAt(menuTop, 6, "                   I N I T I A L   S E T U P");
  UseRole(Role::Text);
  const char* lines[] = {
      "Before using TELLARA, you must enter certain in-",
      "formation to assist in processing your data.",
      "",
      "Please complete the requested data on the next screen.  You may",
      "edit as you type, but do not be concerned if you later discover",
      "that you have made an error.  You may change any of the values",
      "from Program Options on the MAIN MENU.",
  };
  for (int i = 0; i < 7; ++i) PrintAt(menuTop + 4 + i, 6, lines[i]);
  // The highlighted words are printed a second time over the text, at fixed places. "Program
  // Options" follows "from " in the last line, which starts at column 6 on row 6 + 4 + 6, so it
  // goes to row 16, column 11. A change to the wording or to menuTop has to move these as well.
  UseRole(Role::TextHighlight);
  PrintAt(10, 19, "TELLARA");
  PrintAt(16, 11, "Program Options");
  PrintAt(16, 34, "MAIN MENU");

  UseRole(Role::TitlePrompt);
  WaitForAnyKey(21);

  // The defaults go in first, because saving on the next screen writes the options to zeb.cfg.
  SetDefaultOptions();
  // Saving there writes zeb.cfg; declining ends the program before anything
  // is written, so the next start runs this set-up again.
  PersonalDataScreen();
  initialSetupActive = false;
}

void CheckRequiredFiles() {
  bool allThere = true;
  // Once one name is missing, && skips the remaining lookups; the screen below lists the same
  // three files whichever it was.
  for (const char* name : kSupportFileNames) allThere = allThere && platform::FileExists(name);
  if (allThere) return;

  PlayProblemSound();
  UseRole(Role::WorkSpace);
  ClearScreen();
  menuTop = 3;
  UseRole(Role::TitlePrompt, true);
  PrintCentred(menuTop, "***  P R O B L E M  ***");

  // The 18 blanks belong to each name, so the plain and the highlighted print both start at column
  // 6 and the name itself shows at column 24.
  const std::string indent(18, ' ');
  const std::string names[] = {indent + "ZEB.ERR", indent + "ZEB.IDX", indent + "ZEB.HLP"};
  const std::string lines[] = {
      "TELLARA cannot find all required files.  Check to",
      "be sure the following files are in the current subdirectory:",
      "",
      names[0],
      names[1],
      names[2],
      "",
      "",
      "To resolve the problem, try re-installing TELLARA",
      "from your original distribution diskette.  THIS WILL NOT AFFECT",
      "YOUR CUSTOM OPTIONS FILE.  If the problem persists after this,",
      "contact QUILLORY for assistance.",
  };
  UseRole(Role::Text);
  for (int i = 0; i < 12; ++i) PrintAt(menuTop + 3 + i, 6, lines[i]);
  UseRole(Role::TextHighlight);
  for (int i = 0; i < 3; ++i) PrintAt(9 + i, 6, names[i]);
  PrintAt(6, 6, "TELLARA");
  PrintAt(14, 48, "TELLARA");
  PrintAt(17, 14, "QUILLORY");

  WaitForAnyKey(20);
  // Main catches this around RunProgram, closes the terminal and returns 1 as the exit status.
  throw ProgramExit{1};
}

}  // namespace tellara
