/*
 * Turns PC colour numbers into terminal colours through fixed tables and, for 256 colours, a
 * nearest-colour search over computed palette values. MapColour chooses the conversion by the
 * depth it is given, a value of the kind DepthFor returns. The search results are kept in one
 * table built on first use.
 */
#include "platform/colour_map.h"

#include <array>

namespace tellara::platform {

namespace {

constexpr std::array<std::uint32_t, 16> kVga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Swaps bits 0 and 2 and keeps the bright bit, so 3 gives 6 and 6 gives 3.
constexpr std::array<int, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Red(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(std::uint32_t rgb) {
  return static_cast<int>(rgb & 0xFF);
}

// Needs an index of 16 to 255, as a lower one would read outside kCubeLevels. Index 130 is cube
// offset 114, levels 3, 1 and 0, hence AF5F00.
std::uint32_t Xterm256Rgb(int index) {
  if (index >= 232) {
    std::uint32_t v = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return (v << 16) | (v << 8) | v;
  }
  int i = index - 16;
  std::uint32_t r = kCubeLevels[i / 36], g = kCubeLevels[(i / 6) % 6], b = kCubeLevels[i % 6];
  return (r << 16) | (g << 8) | b;
}

}  // namespace

ColourDepth DepthFor(bool hasColours, int colors) {
  // A count below 8, negative included, means no colours.
  if (!hasColours || colors < 8) return ColourDepth::kNone;
  if (colors >= 256) return ColourDepth::k256;
  if (colors >= 16) return ColourDepth::k16;
  return ColourDepth::k8;
}

int PcToAnsi(int pc) {
  return kPcToAnsi[pc & 15];
}

std::uint32_t VgaRgb(int pc) {
  return kVga[pc & 15];
}

int NearestXterm256(std::uint32_t rgb) {
  int best = 16;
  long bestDistance = -1;
  for (int index = 16; index < 256; ++index) {
    std::uint32_t c = Xterm256Rgb(index);
    long dr = Red(c) - Red(rgb), dg = Green(c) - Green(rgb), db = Blue(c) - Blue(rgb);
    long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie.
    if (bestDistance < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

int PcToXterm256(int pc) {
  static const std::array<int, 16> table = [] {
    std::array<int, 16> t{};
    for (int i = 0; i < 16; ++i) t[i] = NearestXterm256(kVga[i]);
    return t;
  }();
  return table[pc & 15];
}

bool BoldShowsBright(std::string_view termType) {
  constexpr std::string_view kConsole = "linux";
  // The name must end or go on with a dash: "linux-16color" matches, "linuxfoo" does not.
  return termType.substr(0, kConsole.size()) == kConsole &&
         (termType.size() == kConsole.size() || termType[kConsole.size()] == '-');
}

TerminalColour MapColour(int pcFg, int pcBg, ColourDepth depth, int paperBg, bool boldShowsBright) {
  // Bits above the colour, such as 16 for blink, are dropped here.
  pcFg &= 15;
  pcBg &= 7;
  TerminalColour out;
  switch (depth) {
    case ColourDepth::k256:
      out.fg = PcToXterm256(pcFg);
      out.bg = PcToXterm256(pcBg);
      break;
    case ColourDepth::k16:
      out.fg = PcToAnsi(pcFg);
      out.bg = PcToAnsi(pcBg);
      break;
    case ColourDepth::k8:
      out.fg = PcToAnsi(pcFg & 7);
      out.bg = PcToAnsi(pcBg);
      out.bold = pcFg >= 8;
      // Where bold need not brighten, light blue on blue must not become blue
      // on blue.
      if (out.bold && !boldShowsBright && (pcFg & 7) == pcBg) {
        // Light blue on blue (9 on 1) becomes 7, white on light grey (15 on 7) becomes 0; both
        // stay bold.
        out.fg = pcBg == 7 ? PcToAnsi(0) : PcToAnsi(7);
      }
      break;
    case ColourDepth::kNone:
      // fg and bg stay -1.
      out.reverse = pcBg != (paperBg & 7);
      out.bold = pcFg >= 8;
      break;
  }
  return out;
}

}  // namespace tellara::platform
