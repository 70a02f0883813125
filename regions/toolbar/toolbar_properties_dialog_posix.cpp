#include "regions/toolbar/toolbar_regions.h"
// The host tree has no dialogs.
void RegisterToolbarRegionDialog() {}
