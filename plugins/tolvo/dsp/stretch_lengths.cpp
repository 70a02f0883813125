#include "plugins/tolvo/dsp/stretch_lengths.h"

#include <algorithm>

double UsableSampleRate(double sampleRate) {
  if (!(sampleRate > 0.0)) return 44100.0;
  return std::clamp(sampleRate, 8000.0, 768000.0);
}

StretchLengths ComputeStretchLengths(double sampleRate, float overlapFactor, float captureFactor,
                                     float searchFactor) {
  sampleRate = UsableSampleRate(sampleRate);
  StretchLengths lengths;
  lengths.segment = std::max(static_cast<int>(static_cast<float>(sampleRate) * 40.0f / 1000.0f), 8);
  const int segment = lengths.segment;
  lengths.overlap = std::max(static_cast<int>(static_cast<float>(segment) * overlapFactor), 1);
  lengths.capture = std::max(static_cast<int>(static_cast<float>(segment) * captureFactor), 1);
  const int overlap = lengths.overlap;
  lengths.searchWindow =
      overlap + static_cast<int>(static_cast<float>(segment + overlap) * searchFactor);
  lengths.inputHistory = 1 + 2 * (lengths.searchWindow + overlap + segment);
  // A cycle reads at most W + L + N samples ahead of its aligned position and
  // outputs L + N; at the highest ratio (2) half of that output is consumed
  // while the cycle still reads, hence the half cycle taken off. The sinc
  // filter adds its own half length.
  const int crossfadeAndRun = static_cast<int>(static_cast<float>(segment) * kOverlapFactor) + segment;
  lengths.latency = kSincDelay + lengths.searchWindow + overlap + segment -
                    static_cast<int>(crossfadeAndRun * 0.5);
  return lengths;
}
