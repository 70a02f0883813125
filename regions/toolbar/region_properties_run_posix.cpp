/*
 * Reports the dialog as not accepted without touching either argument.
 */
#include "regions/toolbar/region_properties_run.h"

bool RunRegionProperties(RegionType& /*descriptor*/, Widget& /*owner*/) { return false; }
