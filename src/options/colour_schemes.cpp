/*
 * Puts a fixed foreground and background into the global colours of the twenty screen roles and
 * marks them as not custom. Only the settings in memory change: saving the options and drawing the
 * screen again are left to the caller.
 */
#include "options/colour_schemes.h"

#include "core/settings.h"

namespace tellara {

void SetDefaultColors() {
  colBorder_fg = 1, colBorder_bg = 3;
  colBorderText_fg = 11, colBorderText_bg = 3;
  colBorderTitle_fg = 15, colBorderTitle_bg = 4;
  colHelp_fg = 14, colHelp_bg = 6;
  colWorkSpace_fg = 15, colWorkSpace_bg = 0;
  colText_fg = 11, colText_bg = 0;
  colOther_fg = 10, colOther_bg = 0;
  colTextHighlight_fg = 14, colTextHighlight_bg = 0;
  colTitlePrompt_fg = 15, colTitlePrompt_bg = 0;
  colDataField_fg = 15, colDataField_bg = 1;
  colInputField_fg = 14, colInputField_bg = 4;
  colMsgBox_fg = 13, colMsgBox_bg = 5;
  colMsgBoxText_fg = 10, colMsgBoxText_bg = 5;
  colMsgBoxHigh_fg = 15, colMsgBoxHigh_bg = 5;
  colErrBox_fg = 12, colErrBox_bg = 4;
  colErrBoxText_fg = 14, colErrBoxText_bg = 4;
  colErrBoxHigh_fg = 11, colErrBoxHigh_bg = 4;
  colPromptBox_fg = 9, colPromptBox_bg = 1;
  colPromptBoxText_fg = 11, colPromptBoxText_bg = 1;
  colPromptBoxHigh_fg = 14, colPromptBoxHigh_bg = 1;
  // With "NO" here, ColorsMenu replaces the colours without asking for confirmation.
  customColorsInUse = "NO";
}

}  // namespace tellara
