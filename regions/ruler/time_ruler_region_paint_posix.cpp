// The host tree has no device contexts: the ruler draws nothing.
#include "regions/ruler/time_ruler_region.h"

void TimeRulerRegion::Paint(Painter&, const Rect&) {}
void TimeRulerRegion::PaintBarLabels(Painter&, const Rect&) {}
void TimeRulerRegion::PaintTimeLabels(Painter&, LockToken&, const Sequence&, const Rect&) {}
void TimeRulerRegion::PaintFlags(Painter&, LockToken&, const Rect&) {}
void TimeRulerRegion::PaintCursorMarkers(Painter&, const Rect&) {}
