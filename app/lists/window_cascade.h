#pragma once
// Where a new top-level window goes so that it does not hide one already
// shown at the same place: down and right by 20 pixels until its position
// is free, back up to its starting height (or the lowest height at which
// it fits) whenever it would leave the bottom of the work area.

#include <vector>

#include "gui/geometry/rect.h"

inline constexpr int kWindowCascadeStep = 20;

// workTop and workBottom bound the work area of the window's monitor; the
// shown positions are the top-left corners of the windows already shown.
Point CascadeWindowPosition(Point start, int windowHeight, int workTop, int workBottom,
                            const std::vector<Point>& shownPositions);
