// The host tree has no device contexts: the Event List draws no rows and
// measures every text as 0 pixels wide.
#include "regions/eventlist/event_list_region.h"

EventListTextWidths EventListRegion::MeasureTexts() const { return {}; }
void EventListRegion::DescribeEvent(Painter&, std::int32_t, bool, const Rect&, const Rect&) {}
void EventListRegion::DrawPosition(Painter&, LockToken&, std::int64_t, std::int32_t, const Rect&, int, bool, bool,
                                   const Rect&) {}
void EventListRegion::DrawPercentBar(Painter&, std::int32_t, const Rect&, std::int32_t, bool, const Rect&) {}
