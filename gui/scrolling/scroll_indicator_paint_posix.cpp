// The host tree has no device contexts: the indicators paint nothing there.
#include "gui/scrolling/scroll_indicator.h"

void ScrollIndicator::PaintOver(Painter&, const Rect&) {}
