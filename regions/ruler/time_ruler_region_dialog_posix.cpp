#include "regions/ruler/time_ruler_regions.h"
// The host tree has no dialogs.
void RegisterTimeRulerRegionDialog() {}
