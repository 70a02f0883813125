#pragma once
// Cuts each selected sound event of an arrangement at the transients of its
// audio. Neighbouring slices overlap by a short crossfade: a cut at frame x
// ends one slice there with a fade-out and starts the next a fade length
// earlier with a fade-in of the same length. The first slice keeps the
// event's fade-in, the last its fade-out; every slice keeps gain and pan.

#include "actions/slicing/replace_events_action.h"

class Arrangement;

class BeatSliceAction : public ReplaceEventsAction {
 public:
  // Sensitivity 0..1; crossfades last at least `minimumFadeMs` milliseconds.
  BeatSliceAction(LockToken& token, Arrangement& arrangement, double sensitivity, std::int32_t minimumFadeMs);

  // The analysis reads the audio through a buffer of this many floats.
  static constexpr std::int32_t kBufferFrames = 16384;
};
