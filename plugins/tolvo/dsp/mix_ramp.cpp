/*
 * Sets, retargets and ends the ramp that Apply advances; without a ramp length a new target takes
 * effect at once.
 */
#include "plugins/tolvo/dsp/mix_ramp.h"

void MixRamp::Start(float value, int length) {
  current_ = value;
  target_ = value;
  remaining_ = 0;
  length_ = length;
}

void MixRamp::SetTarget(float target) {
  if (target == target_) return;
  target_ = target;
  if (length_ > 0) {
    remaining_ = length_;
  } else {
    current_ = target;
  }
}

void MixRamp::Stop() {
  remaining_ = 0;
  target_ = current_;
}
