// The user's settings: the 91 values of the options file, in file order, and
// the table that LoadOptions and SaveOptions walk.
#pragma once

#include <array>
#include <string>
#include <variant>

namespace tellara {

// Settings 1-50 (texts). Values hold exactly what the option screens store:
// check marks "X" or " ", switches "YES"/"NO" or "ON"/"OFF", numbers as digits.
extern std::string personalName;       // the user's full name; shown on every screen's header line
extern std::string personalCompany;    // the user's company
extern std::string personalStreet;     // the user's street
extern std::string personalBoxApt;     // the user's box or apartment
extern std::string personalCity;       // the user's city
extern std::string personalState;      // the user's state, two letters, upper case
extern std::string personalZip;        // the user's zip code, upper case
extern std::string titleCompleteList;  // title of the complete record list
extern std::string titleAddressList;   // title of the address list
extern std::string titlePhoneList;     // title of the phone list
extern std::string titleDateList;      // title of the important-dates list
extern std::string addrListHome;       // address list includes home addresses
extern std::string addrListWork;       // address list includes work addresses
extern std::string dateListBirthday;   // dates list includes the listee's birthday
extern std::string dateListAnniversary;     // dates list includes the anniversary
extern std::string dateListSpouseBirthday;  // dates list includes the spouse's birthday
extern std::string
    dateListOthersBirthdays;              // dates list includes the other family members' birthdays
extern std::string checkBirthday;         // date check covers the listee's birthday
extern std::string checkAnniversary;      // date check covers the anniversary
extern std::string checkSpouseBirthday;   // date check covers the spouse's birthday
extern std::string checkOthersBirthdays;  // date check covers the other family members' birthdays
extern std::string
    checkDaysAhead;  // days to look ahead in the date check (Warn= on the status line)
extern std::string
    checkDaysPast;  // days past-due dates stay on the list (Past= on the status line)
extern std::string checkAtStartup;        // "YES": run the date check at every start-up
extern std::string soundSetting;          // "ON" or "OFF": sound effects
extern std::string phoneListHomePhone;    // phone list shows the home phone
extern std::string phoneListHomeFax;      // phone list shows the home fax
extern std::string phoneListHomeEmail;    // phone list shows the home e-mail
extern std::string phoneListWorkPhone;    // phone list shows the work phone
extern std::string phoneListWorkFax;      // phone list shows the work fax
extern std::string phoneListWorkEmail;    // phone list shows the work e-mail
extern std::string envReturnName;         // envelope return address includes the user's name
extern std::string envReturnCompany;      // envelope return address includes the company
extern std::string envReturnAddress;      // envelope return address includes street, box and city
extern std::string envLength;             // envelope length in inches
extern std::string envWidth;              // envelope width in inches
extern std::string envAdjVertical;        // envelope vertical adjustment in lines
extern std::string envAdjHorizontal;      // envelope horizontal adjustment in characters
extern std::string envAddrAdjVertical;    // addressee block vertical adjustment in lines
extern std::string envAddrAdjHorizontal;  // addressee block horizontal adjustment in characters
extern std::string labelHome;             // mailing labels for home addresses
extern std::string labelWork;             // mailing labels for work addresses
extern std::string labelAdjVertical;      // label vertical adjustment in lines
extern std::string labelAdjHorizontal;    // label horizontal adjustment in columns
extern std::string labelPauseAfter;  // pause for a new sheet after this many labels; 0 = continuous
extern std::string cardHome;         // note cards for home addresses
extern std::string cardWork;         // note cards for work addresses
extern std::string cardAdjVertical;  // card vertical adjustment in lines
extern std::string cardAdjHorizontal;  // card horizontal adjustment in columns
extern std::string cardPauseAfter;     // pause for new cards after this many; 0 = continuous

// Settings 51-90: the colour roles, foreground 0-15 and background 0-7.
inline int colBorder_fg;         // "Border" foreground
inline int colBorder_bg;         // "Border" background
inline int colBorderText_fg;     // "Border Text" foreground
inline int colBorderText_bg;     // "Border Text" background
inline int colBorderTitle_fg;    // "Border Title" foreground
inline int colBorderTitle_bg;    // "Border Title" background
inline int colHelp_fg;           // "Help" foreground
inline int colHelp_bg;           // "Help" background
inline int colWorkSpace_fg;      // "WorkSpace" foreground
inline int colWorkSpace_bg;      // "WorkSpace" background
inline int colText_fg;           // "Text" foreground
inline int colText_bg;           // "Text" background
inline int colOther_fg;          // "Other" foreground
inline int colOther_bg;          // "Other" background
inline int colTextHighlight_fg;  // "Text Highlight" foreground
inline int colTextHighlight_bg;  // "Text Highlight" background
inline int colTitlePrompt_fg;    // "Title/Prompt" foreground
inline int colTitlePrompt_bg;    // "Title/Prompt" background
inline int colDataField_fg;      // "Data Field" foreground
inline int colDataField_bg;      // "Data Field" background
inline int colInputField_fg;     // "Input/Edit Field" foreground
inline int colInputField_bg;     // "Input/Edit Field" background
inline int colMsgBox_fg;         // "Message Box" foreground
inline int colMsgBox_bg;         // "Message Box" background
inline int colMsgBoxText_fg;     // "Message Box Text" foreground
inline int colMsgBoxText_bg;     // "Message Box Text" background
inline int colMsgBoxHigh_fg;     // "Message Box Highlight" foreground
inline int colMsgBoxHigh_bg;     // "Message Box Highlight" background
inline int colErrBox_fg;         // "Error Box" foreground
inline int colErrBox_bg;         // "Error Box" background
inline int colErrBoxText_fg;     // "Error Box Text" foreground
inline int colErrBoxText_bg;     // "Error Box Text" background
inline int colErrBoxHigh_fg;     // "Error Box Highlight" foreground
inline int colErrBoxHigh_bg;     // "Error Box Highlight" background
inline int colPromptBox_fg;      // "Prompt Box" foreground
inline int colPromptBox_bg;      // "Prompt Box" background
inline int colPromptBoxText_fg;  // "Prompt Box Text" foreground
inline int colPromptBoxText_bg;  // "Prompt Box Text" background
inline int colPromptBoxHigh_fg;  // "Prompt Box Highlight" foreground
inline int colPromptBoxHigh_bg;  // "Prompt Box Highlight" background

// Setting 91: "YES" after colours were saved on the Custom Colors screen.
extern std::string customColorsInUse;

// One colour role: its name as the Custom Colors screen shows it and its two
// settings.
struct ColourRole {
  const char* name;
  int* fg;
  int* bg;
};
inline constexpr int kColourRoleCount = 20;
// The roles in the order of the Custom Colors screen and of the options file
// (the order of the Role enumeration of screen/screen_io.h).
extern const ColourRole kColourRoles[kColourRoleCount];

// One stored setting: its name and where its value lives.
struct StoredSetting {
  const char* name;
  std::variant<std::string*, int*> value;
};
inline constexpr int kStoredSettingCount = 91;
// The 91 stored settings, in file order.
extern const std::array<StoredSetting, kStoredSettingCount> kStoredSettings;

// Whether a check-box setting holds its tick ("X"; a blank or anything else
// is not ticked).
inline bool Ticked(const std::string& setting) {
  return setting == "X";
}

// The first-run defaults of settings 8 to 50 (report titles, list and check
// selections, date-check days, sound, envelope, label and card settings).
void SetDefaultOptions();
// Settings back to the start of a run: texts empty, colours the Default
// Colors scheme, the settings of zeb.opt at their defaults.
void ResetSettings();

}  // namespace tellara
