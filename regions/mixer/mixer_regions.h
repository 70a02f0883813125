#pragma once
// Registers the Mixer pane's maker with the editor framework; the program
// passes the engine's meter read the strips show.

#include "regions/mixer/mixer_strip.h"

void RegisterMixerRegion(const MixerMeterSource& meters);
