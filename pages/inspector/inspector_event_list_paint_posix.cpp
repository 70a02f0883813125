// The host tree draws nothing.
#include "pages/inspector/inspector_event_list.h"

void InspectorEventList::PaintRow(Painter& /*painter*/, std::int32_t /*row*/, bool /*selected*/, const Rect& /*rowRect*/,
                                  const Rect& /*clip*/) {}
