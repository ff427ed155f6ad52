// The framed screen, centred boxes, blanking rows inside the frame, the long
// date and the status line. The filter summary lives here because the status
// line shows it; the FILTERS MENU sets it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "screen/screen_io.h"

namespace tellara {

inline int boxTop;                             // row of the top line of the next box
inline int boxInnerWidth;                      // columns inside the frame of the next box
inline int boxInnerHeight;                     // rows inside the frame of the next box
inline int clearFromRow;                       // first row blanked by ClearRows
inline int clearToRow;                         // last row blanked by ClearRows
extern std::array<std::string, 4> boxLines;    // top, middle and bottom line of the last box
extern std::array<std::string, 26> textLines;  // titles, messages and menu texts for the toolkit
extern std::string longDate;                   // the last date formatted by FormatLongDate
extern std::string filterSummary;  // the active filters as the status line shows them ("NONE")

// Code page 437 line-drawing characters.
namespace cp {
inline constexpr char kTopLeft = '\xC9', kHorizontal = '\xCD', kTopRight = '\xBB',
                      kVertical = '\xBA', kBottomLeft = '\xC8', kBottomRight = '\xBC',
                      kLeftTee = '\xCC', kRightTee = '\xB9', kSingleVertical = '\xB3',
                      kFlorin = '\x9F', kFullBlock = '\xDB', kMediumShade = '\xB1';
}  // namespace cp

// A centred box as the next DrawBox draws it.
struct Box {
  int top;                                   // boxTop: row of the top line
  int innerWidth;                            // boxInnerWidth: columns inside the frame
  int innerHeight = 1;                       // boxInnerHeight: rows inside the frame
  std::optional<Role> frame = std::nullopt;  // colour of the frame; none: the colour already set
};

void DrawScreenFrame();
void DrawBox();
// Sets boxTop, boxInnerWidth and boxInnerHeight from `box` and draws it.
void DrawBox(const Box& box);
void ClearRows();
// Formats a mm-dd-yyyy date as "December 21, 2026" into `longDate`.
void FormatLongDate(const std::string& date);
void DrawStatusLine();

void ResetFrameState();

}  // namespace tellara
