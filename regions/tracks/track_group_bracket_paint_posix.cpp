// The host tree draws nothing.
#include "regions/tracks/track_group_bracket.h"

void TrackGroupBracket::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
