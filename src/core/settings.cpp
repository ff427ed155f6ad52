/*
 * Holds the storage of the text settings and two tables through which other code reaches the live
 * variables. LoadOptionsFrom, OptionsFileText and ResetSettings walk kStoredSettings, so a
 * setting's place there is its line in the options file, and its pointer type decides whether it
 * is handled as text or as a number. The colour values are defined in settings.h; the tables only
 * point at them. The texts start empty, and a run fills them through LoadOptions or, when there is
 * no options file, through SetDefaultOptions.
 */
#include "core/settings.h"

#include "core/colour_schemes.h"
#include "core/extra_options.h"

namespace tellara {

// The program-wide values core/settings.h declares.
std::string personalName;
std::string personalCompany;
std::string personalStreet;
std::string personalBoxApt;
std::string personalCity;
std::string personalState;
std::string personalZip;
std::string titleCompleteList;
std::string titleAddressList;
std::string titlePhoneList;
std::string titleDateList;
// From here to checkOthersBirthdays the texts are ticks. Ticked accepts "X" alone, so the empty
// start value and a blank both mean not chosen.
std::string addrListHome;
std::string addrListWork;
std::string dateListBirthday;
std::string dateListAnniversary;
std::string dateListSpouseBirthday;
std::string dateListOthersBirthdays;
std::string checkBirthday;
std::string checkAnniversary;
std::string checkSpouseBirthday;
std::string checkOthersBirthdays;
std::string checkDaysAhead;
std::string checkDaysPast;
std::string checkAtStartup;
// Play compares this with exactly "ON", so the program is silent while it is still empty.
std::string soundSetting;
std::string phoneListHomePhone;
std::string phoneListHomeFax;
std::string phoneListHomeEmail;
std::string phoneListWorkPhone;
std::string phoneListWorkFax;
std::string phoneListWorkEmail;
std::string envReturnName;
std::string envReturnCompany;
std::string envReturnAddress;
std::string envLength;
std::string envWidth;
std::string envAdjVertical;
std::string envAdjHorizontal;
std::string envAddrAdjVertical;
std::string envAddrAdjHorizontal;
std::string labelHome;
std::string labelWork;
std::string labelAdjVertical;
std::string labelAdjHorizontal;
std::string labelPauseAfter;
std::string cardHome;
std::string cardWork;
std::string cardAdjVertical;
std::string cardAdjHorizontal;
std::string cardPauseAfter;
std::string customColorsInUse;

const std::array<StoredSetting, kStoredSettingCount> kStoredSettings = {{
    {"personalName", &personalName},
    {"personalCompany", &personalCompany},
    {"personalStreet", &personalStreet},
    {"personalBoxApt", &personalBoxApt},
    {"personalCity", &personalCity},
    {"personalState", &personalState},
    {"personalZip", &personalZip},
    {"titleCompleteList", &titleCompleteList},
    {"titleAddressList", &titleAddressList},
    {"titlePhoneList", &titlePhoneList},
    {"titleDateList", &titleDateList},
    {"addrListHome", &addrListHome},
    {"addrListWork", &addrListWork},
    {"dateListBirthday", &dateListBirthday},
    {"dateListAnniversary", &dateListAnniversary},
    {"dateListSpouseBirthday", &dateListSpouseBirthday},
    {"dateListOthersBirthdays", &dateListOthersBirthdays},
    {"checkBirthday", &checkBirthday},
    {"checkAnniversary", &checkAnniversary},
    {"checkSpouseBirthday", &checkSpouseBirthday},
    {"checkOthersBirthdays", &checkOthersBirthdays},
    {"checkDaysAhead", &checkDaysAhead},
    {"checkDaysPast", &checkDaysPast},
    {"checkAtStartup", &checkAtStartup},
    {"soundSetting", &soundSetting},
    {"phoneListHomePhone", &phoneListHomePhone},
    {"phoneListHomeFax", &phoneListHomeFax},
    {"phoneListHomeEmail", &phoneListHomeEmail},
    {"phoneListWorkPhone", &phoneListWorkPhone},
    {"phoneListWorkFax", &phoneListWorkFax},
    {"phoneListWorkEmail", &phoneListWorkEmail},
    {"envReturnName", &envReturnName},
    {"envReturnCompany", &envReturnCompany},
    {"envReturnAddress", &envReturnAddress},
    {"envLength", &envLength},
    {"envWidth", &envWidth},
    {"envAdjVertical", &envAdjVertical},
    {"envAdjHorizontal", &envAdjHorizontal},
    {"envAddrAdjVertical", &envAddrAdjVertical},
    {"envAddrAdjHorizontal", &envAddrAdjHorizontal},
    {"labelHome", &labelHome},
    {"labelWork", &labelWork},
    {"labelAdjVertical", &labelAdjVertical},
    {"labelAdjHorizontal", &labelAdjHorizontal},
    {"labelPauseAfter", &labelPauseAfter},
    {"cardHome", &cardHome},
    {"cardWork", &cardWork},
    {"cardAdjVertical", &cardAdjVertical},
    {"cardAdjHorizontal", &cardAdjHorizontal},
    {"cardPauseAfter", &cardPauseAfter},
    {"colBorder_fg", &colBorder_fg},
    {"colBorder_bg", &colBorder_bg},
    {"colBorderText_fg", &colBorderText_fg},
    {"colBorderText_bg", &colBorderText_bg},
    {"colBorderTitle_fg", &colBorderTitle_fg},
    {"colBorderTitle_bg", &colBorderTitle_bg},
    {"colHelp_fg", &colHelp_fg},
    {"colHelp_bg", &colHelp_bg},
    {"colWorkSpace_fg", &colWorkSpace_fg},
    {"colWorkSpace_bg", &colWorkSpace_bg},
    {"colText_fg", &colText_fg},
    {"colText_bg", &colText_bg},
    {"colOther_fg", &colOther_fg},
    {"colOther_bg", &colOther_bg},
    {"colTextHighlight_fg", &colTextHighlight_fg},
    {"colTextHighlight_bg", &colTextHighlight_bg},
    {"colTitlePrompt_fg", &colTitlePrompt_fg},
    {"colTitlePrompt_bg", &colTitlePrompt_bg},
    {"colDataField_fg", &colDataField_fg},
    {"colDataField_bg", &colDataField_bg},
    {"colInputField_fg", &colInputField_fg},
    {"colInputField_bg", &colInputField_bg},
    {"colMsgBox_fg", &colMsgBox_fg},
    {"colMsgBox_bg", &colMsgBox_bg},
    {"colMsgBoxText_fg", &colMsgBoxText_fg},
    {"colMsgBoxText_bg", &colMsgBoxText_bg},
    {"colMsgBoxHigh_fg", &colMsgBoxHigh_fg},
    {"colMsgBoxHigh_bg", &colMsgBoxHigh_bg},
    {"colErrBox_fg", &colErrBox_fg},
    {"colErrBox_bg", &colErrBox_bg},
    {"colErrBoxText_fg", &colErrBoxText_fg},
    {"colErrBoxText_bg", &colErrBoxText_bg},
    {"colErrBoxHigh_fg", &colErrBoxHigh_fg},
    {"colErrBoxHigh_bg", &colErrBoxHigh_bg},
    {"colPromptBox_fg", &colPromptBox_fg},
    {"colPromptBox_bg", &colPromptBox_bg},
    {"colPromptBoxText_fg", &colPromptBoxText_fg},
    {"colPromptBoxText_bg", &colPromptBoxText_bg},
    {"colPromptBoxHigh_fg", &colPromptBoxHigh_fg},
    {"colPromptBoxHigh_bg", &colPromptBoxHigh_bg},
    {"customColorsInUse", &customColorsInUse},
}};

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

// Leaves the seven personal texts, the colours and customColorsInUse as they are. RunProgram
// therefore calls SetDefaultColors itself before InitialSetup comes here. Nothing is written to
// disk; the values last beyond the run only if SaveOptions is called.
void SetDefaultOptions() {
  titleCompleteList = "Complete TELLARA List";
  titleAddressList = "Address Report";
  titlePhoneList = "Phone List";
  titleDateList = "Important Dates";
  addrListHome = "X";
  addrListWork = "X";
  dateListBirthday = "X";
  dateListAnniversary = "X";
  dateListSpouseBirthday = "X";
  dateListOthersBirthdays = "X";
  checkBirthday = "X";
  checkAnniversary = "X";
  checkSpouseBirthday = "X";
  // Blank although dateListOthersBirthdays is ticked: the printed list and the date check are
  // chosen separately.
  checkOthersBirthdays = " ";
  checkDaysAhead = "30";
  checkDaysPast = "14";
  // RunProgram looks for exactly "YES", so with this default it goes straight to the main menu.
  checkAtStartup = "NO";
  soundSetting = "ON";
  phoneListHomePhone = "X";
  phoneListHomeFax = " ";
  phoneListHomeEmail = " ";
  phoneListWorkPhone = "X";
  phoneListWorkFax = "X";
  phoneListWorkEmail = " ";
  envReturnName = "X";
  envReturnCompany = " ";
  envReturnAddress = "X";
  envLength = "10";
  envWidth = "4";
  envAdjVertical = "1";
  envAdjHorizontal = "3";
  envAddrAdjVertical = "0";
  envAddrAdjHorizontal = "0";
  labelHome = "X";
  labelWork = "X";
  labelAdjVertical = "0";
  labelAdjHorizontal = "0";
  labelPauseAfter = "0";
  cardHome = "X";
  cardWork = "X";
  cardAdjVertical = "1";
  cardAdjHorizontal = "3";
  cardPauseAfter = "0";
}

// Does not call SetDefaultOptions, so titles, ticks and switches end up empty rather than at their
// first-run defaults. A caller that needs usable options must load them or set the defaults
// afterwards.
void ResetSettings() {
  for (const auto& setting : kStoredSettings) {
    // For a colour entry get_if gives null and the entry is skipped; SetDefaultColors below sets
    // those numbers. A text setting added to the table is cleared here without further change.
    if (auto* text = std::get_if<std::string*>(&setting.value)) (*text)->clear();
  }
  SetDefaultColors();
  ResetExtraOptions();
}

}  // namespace tellara
