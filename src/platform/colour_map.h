// PC colour numbers (1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, +8 bright) turned into what the terminal offers.
#pragma once

#include <cstdint>
#include <string_view>

namespace tellara::platform {

// How many colours the terminal can show.
enum class ColourDepth { kNone, k8, k16, k256 };

// The depth for a terminal with `colors` colours (COLORS), or none at all.
ColourDepth DepthFor(bool hasColours, int colors);

// The colour of one cell on the terminal: colour numbers of the terminal
// (-1 when the terminal has no colours) and the attributes that go with them.
struct TerminalColour {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalColour&) const = default;
};

// The ANSI number of a PC colour 0-15 (PC 1 blue is ANSI 4, 3 and 6 swap,
// and so do 9/12 and 11/14).
int PcToAnsi(int pc);

// The xterm-256 colour nearest the VGA colour of a PC colour 0-15, taken from
// the colour cube and the grey ramp (16-255), which do not depend on the
// user's theme. Brown is #AF5F00 (130), not yellow.
int PcToXterm256(int pc);

// The VGA palette, as 0xRRGGBB.
std::uint32_t VgaRgb(int pc);

// The nearest colour cube or grey ramp entry (16-255) to an RGB value.
int NearestXterm256(std::uint32_t rgb);

// Whether the terminal type is known to show bold text in the bright form of
// its colour, as the PC's text screen does: the Linux console (TERM linux and
// its variants). Emulators that call themselves xterm or screen may or may
// not brighten bold (many draw it in a heavier face of the same colour), and
// tmux hands bold on to whatever terminal it runs in.
bool BoldShowsBright(std::string_view termType);

// A PC foreground 0-15 and background 0-7 on a terminal of the given depth:
// 256 colours use the VGA-like entries, 16 the ANSI colours in PC order, 8
// the dark ANSI colours with bold for bright foregrounds. On 8 colours a
// bright colour on its own dark background (light blue on blue) is, where
// bold shows bright (`boldShowsBright`), bold of that same colour: exactly
// the PC's colours. Elsewhere bold may show only a heavier face, and the
// text would vanish into its background: it is white there (black on light
// grey). Without colours a cell on the paper (`paperBg`, the background the
// screen was cleared in) is in normal video and one on any other background,
// a box, a bar or a field, in reverse video; bright foregrounds are bold.
TerminalColour MapColour(int pcFg, int pcBg, ColourDepth depth, int paperBg,
                         bool boldShowsBright = false);

}  // namespace tellara::platform
