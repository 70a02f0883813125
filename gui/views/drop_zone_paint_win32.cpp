#include "gui/shading/shading.h"
#include "gui/views/drop_zone.h"

void DropZone::PaintEdges(Painter& painter, std::int32_t sides, const Rect& clip) {
  DrawOuterShade(painter, sides, rect, clip);
}
