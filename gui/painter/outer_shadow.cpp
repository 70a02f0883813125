#include "gui/painter/outer_shadow.h"

#include <cstdint>

#include "gui/painter/painter.h"

void DrawOuterShadow(Painter& painter, const Rect& rect, const Rect& clip) {
  for (int ring = 1; ring <= kOuterShadowWidth; ++ring) {
    const auto alpha = static_cast<std::uint8_t>(96 / ring);
    const Rect r{rect.x - ring, rect.y - ring, rect.width + 2 * ring, rect.height + 2 * ring};
    painter.FillRectClipped({r.x, r.y, r.width, 1}, 0, alpha, clip);
    painter.FillRectClipped({r.x, r.y + r.height - 1, r.width, 1}, 0, alpha, clip);
    painter.FillRectClipped({r.x, r.y + 1, 1, r.height - 2}, 0, alpha, clip);
    painter.FillRectClipped({r.x + r.width - 1, r.y + 1, 1, r.height - 2}, 0, alpha, clip);
  }
}
