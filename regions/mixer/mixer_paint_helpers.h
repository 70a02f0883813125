#pragma once
// Small helpers the strip's painting units share: palette entries counted
// from 1, whether a rectangle meets the clip, and clipped text.

#include <cstdint>
#include <string>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/painter/painter.h"

namespace mixer_paint {

constexpr ColorValue PaletteEntry(int n) { return ThemeColorRef(n - 1); }

inline bool Meets(const Rect& r, const Rect& clip) {
  Rect c = r;
  return !r.IsEmpty() && IntersectRect(c, clip);
}

inline void Text(Painter& painter, const Rect& r, const Rect& clip, std::uint32_t flags, const std::wstring& text) {
  painter.DrawText(r, clip, flags, text.c_str(), text.size());
}

}  // namespace mixer_paint
