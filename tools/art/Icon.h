#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Typeface.h"

// The program's icon: four board tiles (2, 4, 8 and 2048) on the board's plate. One layout at any
// size, painted as a picture or written as SVG, so every size and the scalable icon agree.
namespace icon {

// The sizes of the picture icons, in pixels (the desktop's hicolor theme folders).
const std::vector<int>& Sizes();
// Paints the icon into a canvas of `size` x `size`; numbers only where they can be read.
void Paint(Canvas& canvas, Typeface& type);
// The icon as an SVG document, numbers set in `fontFamily`.
std::string Svg(const std::string& fontFamily);

}  // namespace icon
