#pragma once
// A soft shadow around a rectangle: a few one-pixel rings outside it, each
// fainter than the one inside it.

#include "gui/geometry/rect.h"

class Painter;

inline constexpr int kOuterShadowWidth = 4;

void DrawOuterShadow(Painter& painter, const Rect& rect, const Rect& clip);
