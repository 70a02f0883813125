#include "regions/toolbar/engine_indicators.h"

void PerformanceIndicator::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}

void MidiIndicator::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
