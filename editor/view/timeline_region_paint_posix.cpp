// The host tree has no device contexts: the painting helpers draw nothing.
#include "editor/view/timeline_region.h"

// The signatures match the drawing versions, so callers link and run here unchanged.
void PaintTexture(Painter&, const Rect&, const Rect&) {}
void PaintTexturedColumn(Painter&, const Rect&, const Rect&) {}
void TimelineRegion::FillThemeRect(Painter&, LockToken&, int, int, const Rect&) {}
// The grid is still planned, so PlanGrid and what it updates can run without a display. Its result
// is ignored, and the clip is passed on without first being cut to the pane.
void TimelineRegion::DrawGrid(Painter&, LockToken& token, int, int, const Rect& clip) { PlanGrid(token, clip); }
void TimelineRegion::FillRangeBackground(Painter&, LockToken&, bool, int, const Rect&) {}
void TimelineRegion::DrawSegmentRange(Painter&, const Rect&) {}
void TimelineRegion::DrawLoopRange(Painter&, const Rect&) {}
void TimelineRegion::DrawLoopRangeInColour(Painter&, int, const Rect&) {}
void TimelineRegion::DrawCursors(Painter&, const Rect&) {}
void TimelineRegion::PaintSideColumn(Painter&, const Rect&) {}
void TimelineRegion::PaintTimeAreaFrame(Painter&, const Rect&) {}
