// The host tree has no device contexts: the highlight paints nothing there.
#include "gui/scrolling/drop_highlight.h"

void DropHighlight::PaintOver(Painter&, const Rect&) const {}
