/*
 * Puts the state that the program's parts keep in globals back to its starting point, by calling
 * the reset each part provides. Main and the modes without a screen call it once their platform is
 * set up and before their work begins; Main sets syncVdir after it.
 */
#include "app/program_reset.h"

#include "app/error_handler.h"
#include "app/startup.h"
#include "app/vdir_sync.h"
#include "core/settings.h"
#include "data/contact_uids.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "data/name_index.h"
#include "data/record.h"
#include "data/record_form.h"
#include "data/record_picker.h"
#include "options/personal_data.h"
#include "reports/complete_report.h"
#include "reports/envelope.h"
#include "reports/labels_cards.h"
#include "reports/page_layout.h"
#include "reports/report_run.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {

// A part that gains global state needs its reset called here, or old values outlast the reset.
void ResetProgramState() {
  ResetSettings();
  ResetScreenIoState();
  ResetFrameState();
  ResetMenuEngineState();
  ResetMessagesState();
  ResetFieldEditorState();
  ResetFormScreenState();
  ResetHelpViewerState();
  ResetDataFileState();
  ResetContactUidState();
  ResetNameIndexState();
  ResetRecordState();
  ResetRecordPickerState();
  ResetFilterState();
  ResetRecordFormState();
  ResetPageLayoutState();
  ResetReportRunState();
  ResetLabelsCardsState();
  ResetEnvelopeState();
  ResetPersonalDataState();
  ResetStartupState();
  ResetVdirSyncState();
  // Disarms the handler: until it is armed again, RunReportingFailures passes a failure on to its
  // caller.
  ResetErrorHandlerState();
  // F9 on the record form prints through the reports, which sit above it.
  recordFormPrint = QuickPrintRecord;
}

}  // namespace tellara
