/*
 * Maps velocities to rows and back, and builds the scale and the Ctrl-drag result from them.
 * Divisions drop the remainder, so a round trip can shift a value: with 200 rows, 64 gives row 98,
 * which reads back as 65.
 */
#include "regions/velocity/velocity_rows.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kAttackHighlight = 100;
constexpr int kReleaseHighlight = 64;

}  // namespace

int VelocityToY(int velocity, int h) noexcept {
  const int v = std::clamp(velocity, 0, 127);
  if (h >= 1 && h <= 127) return ((127 - v) * h) >> 7;
  return static_cast<int>(std::int64_t{127 - v} * (h - 1) / 127);
}

int VelocityAtRow(int y, int h) noexcept {
  if (h <= 1) return 127;
  // A row above the pane is negative and gives more than 127.
  if (h - 1 > 127) return static_cast<int>(127 - std::int64_t{y} * 128 / h);
  return static_cast<int>(127 - std::int64_t{y} * 127 / (h - 1));
}

int YToVelocity(int y, int h) noexcept {
  if (h <= 1) return 127;
  return std::clamp(VelocityAtRow(std::clamp(y, 0, h - 1), h), 0, 127);
}

ValueScale BuildVelocityScale(int h, int u, bool attack) {
  ValueScale scale;
  const int highlight = attack ? kAttackHighlight : kReleaseHighlight;
  scale.Add(h - 1, u > 30 ? L"0" : L"");
  int count = 0;
  if (u >= 21) {
    const int e = ScaleIntervals(u);
    count = e >= 128 ? 127 : e;
    const int spacing = u / count;
    for (int i = 1; i < count; ++i) {
      const int w = 128 * i / count;
      // The highlighted velocity goes in before the first step that reaches it: with 8 intervals
      // and highlight 100, a line for 100 is added between 96 and 112.
      if (scale.highlighted < 0 && w >= highlight) {
        scale.highlighted = scale.Count();
        if (highlight < w) scale.Add(VelocityToY(highlight, h));
      }
      const bool labelled = u > 60 && (spacing > 39 || (i % 2 == 0 && i < count - 1));
      scale.Add(VelocityToY(w, h), labelled ? std::to_wstring(w) : L"");
    }
  }
  scale.Add(0, u > 30 ? L"127" : L"");
  scale.FinishHighlight(std::to_wstring(highlight), count > 0 && u / count <= 21);
  return scale;
}

int AdjustedVelocity(int x0, int c, int d, int p) noexcept {
  const int pulled = d != 0 ? ((100 - d) * x0 + c * d) / 100 : x0;
  return pulled + p - c;
}
