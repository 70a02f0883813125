#pragma once
// Finds the transients of a mono signal: a peak-holding envelope with an
// exponential release, whose smoothed slope must rise past a threshold to
// start an onset; the onset lasts until the slope turns negative. The rise
// count tells how many frames the slope climbed below the threshold just
// before, which sets the crossfade length at a cut.

#include <cstdint>

class OnsetDetector {
 public:
  // Sensitivity 0..1 (1 = lowest threshold, fastest envelope); the rate in
  // frames per second (at least 1); the channel count that the summed input
  // is divided by.
  OnsetDetector(double sensitivity, std::int32_t rate, std::int32_t channels) noexcept;

  // Feeds one summed frame; true when an onset starts at it.
  bool Step(float sum) noexcept {
    const float v = sum * invChannels_ < 0.0f ? -(sum * invChannels_) : sum * invChannels_;
    const float next = v > envelope_ ? v : v + (envelope_ - v) * release_;
    const float rise = next - envelope_;
    slope_ = rise + (slope_ - rise) * smoothing_;
    envelope_ = next;
    if (onset_ && slope_ < 0.0f) {
      onset_ = false;
      rises_ = 0;
    }
    if (onset_) return false;
    if (slope_ <= 0.0f) {
      rises_ = 0;
    } else if (slope_ < threshold_) {
      ++rises_;
    } else {
      onset_ = true;
      return true;
    }
    return false;
  }

  std::int64_t RiseCount() const noexcept { return rises_; }
  float Release() const noexcept { return release_; }
  float Smoothing() const noexcept { return smoothing_; }
  float Threshold() const noexcept { return threshold_; }

 private:
  float release_;
  float smoothing_;
  float threshold_;
  float invChannels_;
  float envelope_ = 0.0f;
  float slope_ = 0.0f;
  bool onset_ = false;
  std::int64_t rises_ = 0;
};
