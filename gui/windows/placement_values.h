#pragma once
// Reading the placement keys of a window: numbers as "%d" reads them
// (leading white space allowed, trailing text ignored), the four numbers of
// a window position, and the frame state words.

#include <optional>
#include <string_view>

#include "gui/geometry/rect.h"

std::optional<int> ParseLeadingInt(std::string_view text);
// "x,y,width,height"; nothing unless all four read.
std::optional<Rect> ParseWindowPos(std::string_view text);
// 3 for exactly "Maximized", 2 for exactly "Minimized" (either in any case),
// 1 for anything else.
int ShowStateFromFrameText(std::string_view text);
