// The host tree has no device contexts: the separator paints nothing.
#include "regions/toolbar/toolbar_separator.h"

void ToolbarSeparator::Paint(Painter&, const Rect&) {}
