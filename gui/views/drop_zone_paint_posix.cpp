// The host tree has no device contexts: edges paint nothing there.
#include "gui/views/drop_zone.h"

void DropZone::PaintEdges(Painter&, std::int32_t, const Rect&) {}
