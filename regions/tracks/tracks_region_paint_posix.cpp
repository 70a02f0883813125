// The host tree has no device contexts: the Tracks pane paints nothing and
// measures every text as 0 pixels wide.
#include "regions/tracks/tracks_region.h"

bool TracksRegion::IsFocusRow(LockToken&, const Track&) const { return false; }
ColorValue TracksRegion::GetHeaderColor(LockToken&, const Track&) const { return 0; }
void TracksRegion::FillThemeRect(Painter&, LockToken&, int, int, const Rect&) {}
void TracksRegion::Paint(Painter&, const Rect&) {}
void TracksRegion::PaintOver(Painter&, const Rect&) {}
void TracksRegion::PaintHeaderColumn(Painter&, LockToken&, const Rect&) {}
void TracksRegion::PaintHeaderRow(Painter&, LockToken&, const Row&, const Rect&) {}
void TracksRegion::PaintZoneShades(Painter&, const Row&, const Rect&) {}
void TracksRegion::PaintRow(Painter&, LockToken&, Row&, int, const Rect&) {}
void TracksRegion::PaintHoverReadouts(Painter&, LockToken&, const Rect&) {}
void TracksRegion::PaintDragGhosts(Painter&, LockToken&, const Rect&) {}

int MeasureNormalText(std::wstring_view) { return 0; }
