#include "screen/screen_io.h"

#include "core/settings.h"
#include "platform/platform.h"

namespace tellara {

const ColourRole kColourRoles[kColourRoleCount] = {
    {"Border", &colBorder_fg, &colBorder_bg},
    {"Border Text", &colBorderText_fg, &colBorderText_bg},
    {"Border Title", &colBorderTitle_fg, &colBorderTitle_bg},
    {"Help", &colHelp_fg, &colHelp_bg},
    {"WorkSpace", &colWorkSpace_fg, &colWorkSpace_bg},
    {"Text", &colText_fg, &colText_bg},
    {"Other", &colOther_fg, &colOther_bg},
    {"Text Highlight", &colTextHighlight_fg, &colTextHighlight_bg},
    {"Title/Prompt", &colTitlePrompt_fg, &colTitlePrompt_bg},
    {"Data Field", &colDataField_fg, &colDataField_bg},
    {"Input/Edit Field", &colInputField_fg, &colInputField_bg},
    {"Message Box", &colMsgBox_fg, &colMsgBox_bg},
    {"Message Box Text", &colMsgBoxText_fg, &colMsgBoxText_bg},
    {"Message Box Highlight", &colMsgBoxHigh_fg, &colMsgBoxHigh_bg},
    {"Error Box", &colErrBox_fg, &colErrBox_bg},
    {"Error Box Text", &colErrBoxText_fg, &colErrBoxText_bg},
    {"Error Box Highlight", &colErrBoxHigh_fg, &colErrBoxHigh_bg},
    {"Prompt Box", &colPromptBox_fg, &colPromptBox_bg},
    {"Prompt Box Text", &colPromptBoxText_fg, &colPromptBoxText_bg},
    {"Prompt Box Highlight", &colPromptBoxHigh_fg, &colPromptBoxHigh_bg},
};

void SetColor(int fg, int bg) {
  currentFg = fg;
  currentBg = bg;
}

void UseRole(Role role, bool blink) {
  const ColourRole& r = kColourRoles[static_cast<int>(role)];
  SetColor((*r.fg & 15) + (blink ? 16 : 0), *r.bg & 7);
}

void PrintAt(int row, int col, const std::string& text) {
  platform::Screen().Write(row, col, text, currentFg, currentBg);
}

void Print(const std::string& text) {
  auto& screen = platform::Screen();
  screen.Write(screen.CursorRow(), screen.CursorCol(), text, currentFg, currentBg);
}

void ClearScreen() {
  platform::Screen().Clear(currentFg, currentBg);
  platform::Screen().SetCursor(1, 1);
}

void PrintCentred(int row, const std::string& text) {
  PrintAt(row, CentreColumn(static_cast<int>(text.size())), text);
}

std::string ScreenNumber(long n) {
  return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

void ResetScreenIoState() {
  currentFg = 7;
  currentBg = 0;
}

}  // namespace tellara
