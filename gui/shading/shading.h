#pragma once
// The toolkit's depth shades drawn through a Painter (windows tree). Every
// routine takes the sides to shade (ShadeSides bits), the rectangle and the
// clip rectangle in widget coordinates. The black routines blend black
// fills; the tinted ones draw the same pattern opaquely, as it would look
// blended over the colour (a palette reference is resolved first). All leave
// the painter's current colour at the last colour they used.

#include <cstdint>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/shading/shade_plan.h"

class Painter;

// Tinted routines given this colour draw like their black routine.
inline constexpr ColorValue kShadeNoTint = 0xFFFFFFFF;

void DrawDropShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);
void DrawSmallDropShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);
void DrawTintedSmallDropShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                               ColorValue color);
void DrawOuterShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);
void DrawOuterEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);
void DrawTintedOuterEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                              ColorValue color);
void DrawDeepSoftShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);
void DrawSoftShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);
void DrawTintedSoftShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                          ColorValue color);
void DrawEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip);
void DrawTintedEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                         ColorValue color);
// One-pixel edge lines of a colour on the chosen sides: lighter on the left
// and top, darker on the right and bottom, so the rectangle stands out.
void DrawColorBevel(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip, ColorValue color);
