/*
 * Spreads the delay lengths apart by a greedy search. After the random start, each pass prices one
 * step down and one step up per entry and takes a strictly cheaper move. It is stored at once, so
 * later entries are priced against it.
 */
#include "fxeditors/delay_tuning.h"

#include <cmath>
#include <random>
#include <utility>

double DelayOverlapCost(std::size_t k, double x, const DelayLengths& lengths) {
  if (x <= 0.0) return 0.0;
  double cost = 0.0;
  const double end = 200.0 * x;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (i == k) continue;
    const double other = lengths[i];
    // With x = 3 and another length of 2, m = 3 falls halfway and adds 0, while m = 6 is a
    // multiple of both and adds 0.5.
    for (double m = x; m < end; m += x) cost += std::fabs(std::fmod(m, other) / other - 0.5);
  }
  return cost;
}

DelayValues TuneDelays(float a, float b, float roomSize, const DelayValues& current, double sampleRate,
                       std::uint32_t seed) {
  const float c = static_cast<float>((3.0f * roomSize + 1.0f) * sampleRate);
  std::mt19937 generator(seed);
  DelayValues values{};
  DelayLengths lengths{};
  for (std::size_t i = 0; i < kTunedDelayCount; ++i) {
    const float u = static_cast<float>(generator() / 4294967296.0);
    values[i] = u * a + (1.0f - a) * current[i];
    lengths[i] = (values[i] * 0.045f + 0.005f) * c;
  }
  const float shrink = 0.25f * b + 0.5f;
  const int passes = static_cast<int>(19.0f * b + 1.0f);
  float step = (1.0f - shrink) * a + 0.01f;
  for (int pass = 0; pass < passes; ++pass) {
    float drift = 0.0f;
    for (std::size_t k = 0; k < kTunedDelayCount; ++k) {
      auto length = [&](float x) { return double((x * 0.045f + 0.005f) * c) + lengths[0]; };
      const float h = values[k];
      const float down = h - step + drift;
      const float up = h + step + drift;
      const double o = DelayOverlapCost(k, length(h), lengths);
      // A candidate outside the range gets the cost of staying, so the strict comparisons below
      // can't choose it.
      const double t = down > 0.0f ? DelayOverlapCost(k, length(down), lengths) : o;
      const double v = up <= 1.0f ? DelayOverlapCost(k, length(up), lengths) : o;
      if (o > t && t < v) {
        values[k] = down;
        lengths[k] = length(down);
        // Pushes the later entries of this pass the other way. Fifteen earlier moves add up to
        // 15/16 of a step at most, so down stays below h and up above it.
        drift += step / 16.0f;
      } else if (t > v && o > v) {
        values[k] = up;
        lengths[k] = length(up);
        drift -= step / 16.0f;
      }
    }
    step *= shrink;
  }
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < kTunedDelayCount; ++i)
      if (values[i + 1] < values[i]) {
        std::swap(values[i], values[i + 1]);
        exchanged = true;
      }
  }
  return values;
}
