#include "regions/basic/basic_regions.h"
// The host tree has no dialogs.
void RegisterBasicRegionDialogs() {}
