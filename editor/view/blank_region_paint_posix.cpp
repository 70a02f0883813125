#include "editor/view/blank_region.h"

// Nothing to paint on outside the windows tree.
void BlankRegion::Paint(Painter&, const Rect&) {}
