#include "regions/eventlist/event_list_regions.h"
// The host tree has no dialogs.
void RegisterEventListRegionDialog() {}
