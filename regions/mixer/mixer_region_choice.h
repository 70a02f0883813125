#pragma once
// What the Mixer Region Properties dialog shows and how it stores the
// user's answer: the height limits (the last height kept between them),
// the smallest meter height, where the master chain and the bus returns
// dock, the fader mode, the pan control (an item of the dialog's list) and
// three switches. Each changed setting emits the descriptor's changed
// signal once.

#include "editor/profiles/mixer_region_type.h"

inline constexpr int kMixerNumberLimit = 9999;

struct MixerRegionChoice {
  int minHeight = 0;
  int maxHeight = 0;
  int minMeterHeight = 0;
  int masterDock = 0;  // "No docking", "Dock at left side", "Dock at right side"
  int busDock = 0;
  int faderMode = 0;
  // The item of the control-type list ("Dial", "Slider with value popup",
  // "Slider with value on knob"), -1 for a type the list does not hold.
  int controlItem = -1;
  bool titleBar = false;
  bool scrollbarAlways = false;
  bool focusFrame = false;
};

MixerRegionChoice MixerRegionChoiceOf(const MixerRegionType& region);
// Values outside their ranges are stored as the nearest bound; no
// control item leaves the control type as it is.
void StoreMixerRegionChoice(MixerRegionType& region, const MixerRegionChoice& choice);
