#include "regions/format/format_regions.h"
// The host tree has no dialogs.
void RegisterFormatRegionDialog() {}
