#include "reports/report_prompts.h"

#include "core/dates.h"
#include "core/file_names.h"
#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "reports/report_run.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// Row 11 of the name prompt: "directory of " at column 6, the directory from
// column 19, and a full stop, all by column 79.
constexpr int kDirectoryCol = 19;
constexpr size_t kDirectoryRoom = 79 - kDirectoryCol;  // the full stop takes the last column
constexpr int kMessageTop = 18;                        // the name prompt's questions and refusals

void DrawFileNamePrompt() {
  menuTop = 8;
  const std::string directory = ShortenedDirectory(platform::DirectoryText());
  UseRole(Role::Text);
  PrintAt(8, 6, "Enter the name of the file where you wish the text file to be saved.");
  PrintAt(9, 6, "The default filename is shown below.  If you prefer to change this,");
  PrintAt(10, 6, "type a new filename.  The file will be placed in the TELLARA");
  PrintAt(11, 6, "directory of " + directory + ".");
  PrintAt(14, 6, std::string(22, ' ') + "Filename:          .");
  UseRole(Role::TextHighlight);
  PrintAt(11, kDirectoryCol, directory);
}

void FillFileNameFields() {
  formFieldCount = 2;
  SetFormField(1, ReportKindName(reportKind), 14, 39, 8, kFieldFileName);
  SetFormField(2, "TXT", 14, 48, 3, kFieldFileName);
}

// The file name the fields give: name, a full stop and extension, in capitals
// (the name alone when the extension is empty).
std::string FileNameOfFields() {
  const std::string name = UpperCase(TrimRight(formValue[1]));
  const std::string extension = UpperCase(TrimRight(formValue[2]));
  return extension.empty() ? name : name + "." + extension;
}

// A refusal in the prompt's message place, with the beep; the user goes on
// editing the name.
void RefuseName(const std::string& message) {
  PlayBeep();
  ShowMessage(message, kMessageTop);
}

// Whether the typed name may be used: not empty, not a file of the program's
// own, and, when a file of that name exists, the user agreed to replace it.
bool AcceptFileName() {
  clearFromRow = kMessageTop;
  clearToRow = kMessageTop + 2;
  ClearRows();
  textFileName = FileNameOfFields();
  if (TrimRight(formValue[1]).empty()) {
    RefuseName(" ***  The Text File Needs a Name  *** ");
    return false;
  }
  if (IsOwnFileName(textFileName)) {
    RefuseName(" ***  " + textFileName + " Belongs to TELLARA - Choose Another Name  *** ");
    return false;
  }
  // Whatever its name: a link to one of them, or another name of one.
  if (const auto own = OwnFileBehind(textFileName)) {
    RefuseName(" ***  " + textFileName + " Is a Link to " + UpperCase(*own) +
               " - Choose Another Name  *** ");
    return false;
  }
  if (!platform::FileExists(textFileName)) return true;
  return Confirm("File Already Exists - Overwrite", kMessageTop);
}

// "Begin printing (Yes/No)?" in its prompt box, with the prompt tone and the
// status line; the answer field at its end is drawn hidden.
void DrawPrintingQuestion() {
  menuTop = 1;
  DrawBox({.top = 11, .innerWidth = 28, .frame = Role::PromptBox});
  UseRole(Role::PromptBoxText);
  PrintAt(12, 28, " Begin printing ( es/ o)? ");
  UseRole(Role::PromptBoxHigh);
  PrintAt(12, 45, "Y");
  PrintAt(12, 49, "N");
  PlayPromptTone();
  menuKind = MenuKind::Action;
  DrawStatusLine();
}

}  // namespace

std::string ShortenedDirectory(const std::string& directory) {
  if (directory.size() <= kDirectoryRoom) return directory;
  // The start and the end of the path stay; the end, which names the
  // directory itself, keeps the larger part.
  const size_t head = (kDirectoryRoom - 3) / 2;
  const size_t tail = kDirectoryRoom - 3 - head;
  return directory.substr(0, head) + "..." + directory.substr(directory.size() - tail);
}

bool AskTextFileName() {
  const FormResult result = RunFormScreen({
      .draw = DrawFileNamePrompt,
      .fill = FillFileNameFields,
      .validate = AcceptFileName,
      .store = [] { reportDate = LongDate(platform::current.clock->Today()); },
      .topic = "SAVING REPORTS TO TEXT FILE",
  });
  if (result == FormResult::Stored) return true;
  abortFlag = true;
  return false;
}

bool AskToBeginPrinting() {
  const FormResult answer = RunFormScreen({
      .draw = DrawPrintingQuestion,
      .fill =
          [] {
            formFieldCount = 1;
            SetFormField(1, "Y", 12, 53, 1, kFieldYesNo);
          },
      .store = [] {},
      // The answer kept over the help page comes back in capitals.
      .beforeHelp = [] { formValue[1] = UpperCase(formValue[1]); },
      .topic = "PRINTING REPORTS",
      .oneKeyAnswer = true,
      .hiddenOn = Role::PromptBox,
  });
  abortFlag = answer != FormResult::Stored;
  return !abortFlag;
}

}  // namespace tellara
