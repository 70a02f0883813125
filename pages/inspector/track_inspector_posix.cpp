// The host tree draws nothing and shows no menus.
#include "pages/inspector/track_inspector.h"

void TrackInspector::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}

void TrackInspector::ShowOptionsMenu() {}
