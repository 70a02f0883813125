#include "regions/mixer/mixer_regions.h"
// The host tree has no dialogs.
void RegisterMixerRegionDialog() {}
