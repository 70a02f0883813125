#include "gui/painter/flag_shape.h"

#include <algorithm>

#include "gui/painter/painter.h"

namespace {

constexpr int kLabelRows = 7;

class FlagPlan {
 public:
  FlagPlan(const Rect& clip, std::vector<FlagFill>& fills) : clip_(clip), fills_(fills) {}
  void Fill(int x, int y, int width, int height, int shade) {
    Rect r{x, y, width, height};
    if (width > 0 && height > 0 && IntersectRect(r, clip_)) fills_.push_back({r, shade});
  }
  void Row(int x, int y, int width, int shade) { Fill(x, y, width, 1, shade); }
  void Column(int x, int y, int height, int shade) { Fill(x, y, 1, height, shade); }

 private:
  Rect clip_;
  std::vector<FlagFill>& fills_;
};

}  // namespace

void PlanFlag(const FlagShape& flag, const Rect& clip, std::vector<FlagFill>& fills) {
  fills.clear();
  const Rect& r = flag.rect;
  if (r.width <= 0 || r.height <= 0) return;
  FlagPlan plan(clip, fills);
  const int x = r.x;
  const int y = r.y;
  const int h = r.height;
  const int label = flag.labelWidth;
  const int left = flag.leftSlope;
  const int right = flag.rightSlope;
  const int bottom = y + h - 1;
  // The inner edge of a foot on a row: its slope's width at the bottom,
  // one pixel further in every two rows up.
  const auto inset = [&](int row) { return (bottom - row) / 2; };

  Rect visible = r;
  if (left > 0 && IntersectRect(visible, clip) && visible.width <= 1) {
    plan.Column(visible.x, visible.y, visible.height, -2);
    return;
  }
  // The label's body, then its outline.
  plan.Fill(x + 1, y + 1, label - 2, kLabelRows - 2, 0);
  plan.Row(x, y, r.width, -2);
  if (left < label) {
    plan.Row(x + 1, y + kLabelRows - 1, label - 2, -3);
    const int edge = x + label - 1;
    if (right > 0) {
      plan.Column(edge, y + 1, h - 2, -2);
      plan.Row(x + label - right, bottom, right, -2);
      for (int row = y + kLabelRows; row < bottom; ++row) {
        const int slant = x + label - right - inset(row);
        plan.Column(slant, row, 1, -2);
        plan.Row(slant + 1, row, edge - slant - 1, 0);
      }
    } else {
      plan.Column(edge, y + 1, kLabelRows - 1, -2);
    }
  }
  if (left > 0) {
    plan.Column(x, y + 1, h - 2, -2);
    plan.Row(x, bottom, left, -2);
    for (int row = y + kLabelRows; row < bottom; ++row) {
      const int slant = x + left + inset(row) - 1;
      plan.Column(slant, row, 1, -2);
      if (row >= y + 3 && row <= bottom - 4) plan.Row(x + 1, row, slant - x - 1, 0);
    }
  } else {
    plan.Column(x + r.width - 1, y + 1, kLabelRows - 1, -2);
  }
  // Highlights under the top border.
  plan.Row(x + 1, y + 1, r.width - 2, 2);
  plan.Row(x + 1, y + 2, left < label ? r.width - 2 : r.width - 3, 1);
  if (!flag.bevel) return;
  if (label > 2) {
    const int gradient[] = {1, 0, -1, -2};
    for (int i = 0; i < 4; ++i) plan.Row(x + 1, y + 2 + i, label - 2, gradient[i]);
  }
  if (label < left + h / 2) {
    // The strip right of the label, over the wide foot.
    const int width = left + inset(y) - label;
    plan.Row(x + label, y + 2, width, -1);
    plan.Row(x + label, y + 4, width, 1);
    plan.Row(x + label, y + 5, width, -1);
  }
}

void DrawFlag(Painter& painter, const FlagShape& flag, const FlagShades& shades, const Rect& clip) {
  // One plan per painting thread, kept for the next flag.
  thread_local std::vector<FlagFill> fills;
  PlanFlag(flag, clip, fills);
  for (const FlagFill& fill : fills)
    painter.FillSolidRect(fill.rect, ResolveThemeColor(shades[static_cast<std::size_t>(fill.shade + 3)]), clip);
}
