// The CUSTOM COLORS screen: the chart of all 128 colours and a field for the
// colour value (16 x background + foreground) of each of the twenty roles.
#pragma once

namespace tellara {

void CustomColorsScreen();

}  // namespace tellara
