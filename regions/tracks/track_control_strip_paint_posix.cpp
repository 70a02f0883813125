// The host tree draws nothing.
#include "regions/tracks/track_control_strip.h"

void TrackControlStrip::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
void TrackControlStrip::PaintName(Painter& /*painter*/, LockToken& /*token*/, const Rect& /*clip*/) {}
void TrackControlStrip::PaintMeter(Painter& /*painter*/, const Rect& /*clip*/) {}
