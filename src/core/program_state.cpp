/*
 * Sets the values of program_state.h directly, then calls the resets of the settings, screen and
 * data modules.
 */
#include "core/program_state.h"

#include "core/settings.h"
#include "data/data_file.h"
#include "data/name_index.h"
#include "data/record.h"
#include "data/record_form.h"
#include "data/record_picker.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {

void ResetProgramState() {
  // These eight values repeat the initialisers in program_state.h, so a changed default must be
  // changed in both.
  filterSummary = "NONE";
  deleteMode = "NO";
  printTopMargin = 3;
  printLeftMargin = 4;
  helpSeeAlso.clear();
  initialSetupActive = "NO";
  dateCheckOnly = false;
  errorHandlerArmed = false;
  // Empties the text settings too, so options must be loaded again afterwards.
  ResetSettings();
  ResetScreenIoState();
  ResetFrameState();
  ResetMenuEngineState();
  ResetMessagesState();
  ResetDataFileState();
  ResetNameIndexState();
  ResetRecordState();
  ResetRecordPickerState();
  ResetRecordFormState();
  ResetFieldEditorState();
}

}  // namespace tellara
