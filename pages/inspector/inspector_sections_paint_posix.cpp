// The host tree draws nothing.
#include "pages/inspector/inspector_sections.h"

void InspectorSectionView::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
