#pragma once
// Registers the timeline ruler's pane with the region factory, reading the
// application's look through the function given.

#include <functional>

#include "regions/ruler/time_ruler_region.h"

void RegisterTimeRulerRegion(std::function<TimeRulerLook()> look);
// Its properties dialog (nothing in the host tree).
void RegisterTimeRulerRegionDialog();
