#pragma once
// The geometry of the start-up picture: its size, the hue of its squares
// and the 16 passes of nine translucent squares, all drawn from one seed.
// Portable; the window draws what the plan says.

#include <cstdint>
#include <vector>

#include "gui/geometry/rect.h"

inline constexpr std::int32_t kSplashWidth = 260;
inline constexpr std::int32_t kSplashHeight = 420;
inline constexpr int kSplashPasses = 16;
inline constexpr int kSplashSquaresPerPass = 9;

struct SplashPass {
  std::int32_t side = 0;  // S
  std::int32_t unit = 0;  // n
  std::int32_t top = 0;   // Y0
  // The squares inside the picture, clipped; those wholly outside left out.
  std::vector<Rect> squares;
};

struct SplashPlan {
  int hue = 0;  // 0..254
  std::vector<SplashPass> passes;
};

SplashPlan PlanSplash(std::uint32_t seed);
