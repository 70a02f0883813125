#include "regions/toolbar/play_readouts.h"

void PlayCursorReadout::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}

void TempoReadout::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
