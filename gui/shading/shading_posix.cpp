// The host tree has no device contexts: the shades draw nothing.
#include "gui/shading/shading.h"

// Each routine of shading.h needs a body here with the same signature, or its callers would not
// link in this build. The parameters are unnamed because nothing reads them, and the painter keeps
// the colour it had.
void DrawDropShadow(Painter&, std::int32_t, const Rect&, const Rect&) {}
void DrawSmallDropShadow(Painter&, std::int32_t, const Rect&, const Rect&) {}
// The tint is not looked at, so kShadeNoTint makes no difference here.
void DrawTintedSmallDropShadow(Painter&, std::int32_t, const Rect&, const Rect&, ColorValue) {}
void DrawOuterShade(Painter&, std::int32_t, const Rect&, const Rect&) {}
void DrawOuterEdgeShade(Painter&, std::int32_t, const Rect&, const Rect&) {}
void DrawTintedOuterEdgeShade(Painter&, std::int32_t, const Rect&, const Rect&, ColorValue) {}
void DrawDeepSoftShadow(Painter&, std::int32_t, const Rect&, const Rect&) {}
void DrawSoftShadow(Painter&, std::int32_t, const Rect&, const Rect&) {}
void DrawTintedSoftShadow(Painter&, std::int32_t, const Rect&, const Rect&, ColorValue) {}
void DrawEdgeShade(Painter&, std::int32_t, const Rect&, const Rect&) {}
void DrawTintedEdgeShade(Painter&, std::int32_t, const Rect&, const Rect&, ColorValue) {}
void DrawColorBevel(Painter&, std::int32_t, const Rect&, const Rect&, ColorValue) {}
