// The host tree draws nothing.
#include "pages/inspector/inspector_track_panel.h"

void InspectorTrackPanel::PaintOverButton(Painter& /*painter*/, DropDownButton& /*button*/, const Rect& /*clip*/) {}
void InspectorTrackPanel::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
