#pragma once
// Registers the Mixer pane's maker with the editor framework; the program
// passes the engine's meter read the strips show, with its properties
// dialog.

#include "regions/mixer/mixer_strip.h"

void RegisterMixerRegion(const MixerMeterSource& meters);
// The Mixer Region Properties dialog for the pane's descriptors (windows
// tree; RegisterMixerRegion registers it too).
void RegisterMixerRegionDialog();
