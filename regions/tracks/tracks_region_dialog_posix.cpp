#include "regions/tracks/tracks_regions.h"
// The host tree has no dialogs.
void RegisterTracksRegionDialog() {}
