/*
 * Derives the whole picture from one seed: the hue first, then one horizontal position per pass,
 * each pass smaller and higher than the one before. Reordering the draws changes the picture a
 * seed gives.
 */
#include "pages/windows/splash_plan.h"

#include <random>

namespace {

// A number 0..count-1 without the bias of the incomplete last bucket.
std::uint32_t Uniform(std::mt19937& random, std::uint32_t count) {
  const std::uint64_t range = std::uint64_t{1} << 32;
  // Values from the limit up are drawn again. For a count of 255 the remainder is 1, so only
  // 4294967295 is rejected; count must not be 0.
  const std::uint64_t limit = range - range % count;
  for (;;) {
    const std::uint32_t value = random();
    if (value < limit) return value % count;
  }
}

}  // namespace

SplashPlan PlanSplash(std::uint32_t seed) {
  std::mt19937 random(seed);
  SplashPlan plan;
  plan.hue = static_cast<int>(Uniform(random, 255));
  const Rect picture{0, 0, kSplashWidth, kSplashHeight};
  for (int k = 0; k < kSplashPasses; ++k) {
    SplashPass pass;
    // Pass 0 has side 260, unit 26 and top 290; pass 15 has 140, 14 and 140.
    pass.side = kSplashWidth - 8 * k;
    pass.unit = pass.side / 10;
    pass.top = kSplashHeight - kSplashWidth / 2 - 10 * k;
    const auto x0 = static_cast<std::int32_t>(Uniform(random, kSplashWidth + 1));
    const std::int32_t n = pass.unit;
    const std::int32_t left = x0 + (pass.side - 10 * n) / 2 - pass.side / 2;
    const std::int32_t top = pass.top + (pass.side - 10 * n) / 2;
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        // A step in j moves by (3n, n) and one in i by (-n, 3n), so the grid is tilted and spans
        // exactly 10n each way before clipping.
        Rect square{left + 2 * n + 3 * n * j - n * i, top + n * j + 3 * n * i, 2 * n, 2 * n};
        if (IntersectRect(square, picture) && square.width > 0 && square.height > 0) pass.squares.push_back(square);
      }
    }
    plan.passes.push_back(std::move(pass));
  }
  return plan;
}
