/*
 * Turns a shade style, a set of sides and two rectangles into a list of clipped pieces with
 * alphas. PlanShade looks up the style's constant table and walks the chosen sides line by line,
 * starting at the edge; LineRect places each line and PlanBuilder cuts and stores it. Outside
 * styles then get corner pixels, inside styles on request the pixels where two sides cross. The
 * order of the pieces matters for opaque drawing, where a later piece replaces an earlier one.
 */
#include "gui/shading/shade_plan.h"

namespace {

// One line of a side: its depth is its index in the side's list. The insets
// shorten (or, negative, lengthen) it at its start and its end.
struct ShadeLine {
  std::uint8_t alpha = 0;
  std::int8_t startInset = 0;
  std::int8_t endInset = 0;
};

// Only the first count lines are read, so count must agree with the lines listed in the tables
// below.
struct SideLines {
  int count = 0;
  std::array<ShadeLine, 4> lines{};
};

// A corner pixel: steps outwards from the pixel diagonal to the corner.
struct CornerPixel {
  int dx = 0;
  int dy = 0;
  std::uint8_t alpha = 0;
};

struct CornerPixels {
  int count = 0;
  std::array<CornerPixel, 6> pixels{};
};

struct StyleTable {
  bool inside = false;
  std::array<SideLines, 4> sides{};  // left, top, right, bottom
  CornerPixels topCorners{};
  CornerPixels bottomCorners{};
};

// Strongest below and weakest above. In each side list the leading number is the count, then come
// the alphas from the edge outwards; corner entries are dx, dy and alpha.
constexpr StyleTable kDropShadow{false,
                                 {{{3, {{{112}, {80}, {32}}}},
                                   {2, {{{80}, {32}}}},
                                   {3, {{{128}, {96}, {32}}}},
                                   {4, {{{160}, {128}, {96}, {32}}}}}},
                                 {5, {{{0, 0, 80}, {1, 0, 48}, {0, 1, 32}, {2, 0, 16}, {1, 1, 16}}}},
                                 {6, {{{0, 0, 112}, {1, 0, 64}, {0, 1, 96}, {2, 0, 16}, {1, 1, 48}, {0, 2, 48}}}}};

constexpr StyleTable kSmallDropShadow{false,
                                      {{{2, {{{96}, {32}}}},
                                        {1, {{{64}}}},
                                        {2, {{{112}, {32}}}},
                                        {3, {{{144}, {96}, {32}}}}}},
                                      {2, {{{0, 0, 48}, {1, 0, 16}}}},
                                      {3, {{{0, 0, 80}, {1, 0, 16}, {0, 1, 48}}}}};

// The side columns reach one row below the rectangle; the last bottom row
// stops a pixel short of either end.
constexpr StyleTable kOuterShade{false,
                                 {{{1, {{{64, 0, -1}}}},
                                   {1, {{{64}}}},
                                   {1, {{{64, 0, -1}}}},
                                   {3, {{{144}, {96}, {32, 1, 1}}}}}}};

constexpr StyleTable kOuterEdgeShade{false, {{{1, {{{64}}}}, {1, {{{32}}}}, {1, {{{64}}}}, {1, {{{96}}}}}}};

// The side lists of kDropShadow with left and right, top and bottom exchanged, so the top is
// darkest and the rectangle looks pressed in. kSoftShadow and kEdgeShade mirror kSmallDropShadow
// and kOuterEdgeShade in the same way. Inside tables list no corners, as PlanShade reads those for
// outside styles only.
constexpr StyleTable kDeepSoftShadow{true,
                                     {{{3, {{{128}, {96}, {32}}}},
                                       {4, {{{160}, {128}, {96}, {32}}}},
                                       {3, {{{112}, {80}, {32}}}},
                                       {2, {{{80}, {32}}}}}}};

constexpr StyleTable kSoftShadow{true,
                                 {{{2, {{{112}, {32}}}},
                                   {3, {{{144}, {96}, {32}}}},
                                   {2, {{{96}, {32}}}},
                                   {1, {{{64}}}}}}};

constexpr StyleTable kEdgeShade{true, {{{1, {{{64}}}}, {1, {{{96}}}}, {1, {{{64}}}}, {1, {{{32}}}}}}};

const StyleTable& TableOf(ShadeStyle style) {
  switch (style) {
    case ShadeStyle::kDropShadow:
      return kDropShadow;
    case ShadeStyle::kSmallDropShadow:
      return kSmallDropShadow;
    case ShadeStyle::kOuterShade:
      return kOuterShade;
    case ShadeStyle::kOuterEdgeShade:
      return kOuterEdgeShade;
    case ShadeStyle::kDeepSoftShadow:
      return kDeepSoftShadow;
    case ShadeStyle::kSoftShadow:
      return kSoftShadow;
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case ShadeStyle::kEdgeShade:
      break;
  }
  return kEdgeShade;
}

// Indexed by side, in the same order as StyleTable::sides.
constexpr std::int32_t kSideBits[4] = {kShadeLeft, kShadeTop, kShadeRight, kShadeBottom};

// Appends to a plan it does not own; the plan and the clip are held by reference and must outlive
// it.
class PlanBuilder {
 public:
  PlanBuilder(ShadePlan& plan, const Rect& clip) : plan_(plan), clip_(clip) {}

  void Add(Rect rect, std::uint8_t alpha) {
    // rect is a copy, so cutting it leaves the caller's rectangle alone. The capacity of 48 is
    // exactly reached by kDeepSoftShadow with all sides and tinted crossings: 3 + 4 + 3 + 2 lines
    // and 6 * 6 crossing pixels. With deeper tables the pieces beyond it would be dropped here.
    if (!IntersectRect(rect, clip_) || plan_.count == ShadePlan::kCapacity) return;
    plan_.pieces[static_cast<std::size_t>(plan_.count++)] = {rect, alpha};
  }

 private:
  ShadePlan& plan_;
  const Rect& clip_;
};

// The rectangle of line depth of side (0 left .. 3 bottom).
Rect LineRect(const StyleTable& table, int side, int depth, const ShadeLine& line, const Rect& r) {
  const int start = line.startInset;
  const int end = line.endInset;
  const bool vertical = side == 0 || side == 2;
  // The coordinate across the line is 0 for now and is replaced by position at the end.
  const Rect span = vertical ? Rect{0, r.y + start, 1, r.height - start - end}
                             : Rect{r.x + start, 0, r.width - start - end, 1};
  int position = 0;
  if (table.inside) {
    // Right() and Bottom() are exclusive, so the -1 puts depth 0 on the last column or row inside.
    // With x 10 and width 30, depth 0 is column 10 on the left and 39 on the right.
    switch (side) {
      case 0: position = r.x + depth; break;
      case 1: position = r.y + depth; break;
      case 2: position = r.Right() - 1 - depth; break;
      default: position = r.Bottom() - 1 - depth; break;
    }
  } else {
    // Depth 0 touches the rectangle from outside: with x 10 and width 30, column 9 on the left and
    // 40 on the right.
    switch (side) {
      case 0: position = r.x - 1 - depth; break;
      case 1: position = r.y - 1 - depth; break;
      case 2: position = r.Right() + depth; break;
      default: position = r.Bottom() + depth; break;
    }
  }
  Rect result = span;
  if (vertical)
    result.x = position;
  else
    result.y = position;
  return result;
}

// dx and dy count away from the corner, so one list serves left and right mirrored. At the top
// left of a rectangle at (10, 20), the entry {1, 0} gives the pixel (8, 19).
void AddCorners(PlanBuilder& builder, const CornerPixels& corner, bool left, bool top, const Rect& r) {
  for (int i = 0; i < corner.count; ++i) {
    const CornerPixel& p = corner.pixels[static_cast<std::size_t>(i)];
    const int x = left ? r.x - 1 - p.dx : r.Right() + p.dx;
    const int y = top ? r.y - 1 - p.dy : r.Bottom() + p.dy;
    builder.Add({x, y, 1, 1}, p.alpha);
  }
}

// a1 + a2 - a1 * a2 / 255, rounded to the nearest integer.
std::uint8_t CombinedAlpha(int a1, int a2) {
  // Stays in integers up to the one division, where adding 255, half the divisor, does the
  // rounding. For 64 and 96 scaled is 34656, and (69312 + 255) / 510 gives 136.
  const int scaled = 255 * (a1 + a2) - a1 * a2;  // 255 times the result
  return static_cast<std::uint8_t>((scaled * 2 + 255) / 510);
}

bool Contains(const Rect& r, int x, int y) { return x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom(); }

}  // namespace

ShadePlan PlanShade(ShadeStyle style, std::int32_t sides, const Rect& rect, const Rect& clip, bool tintedCrossings) {
  ShadePlan plan;
  const StyleTable& table = TableOf(style);
  if (table.inside) {
    // A rectangle thinner than the shade is deep places lines beyond itself, and these could meet
    // the clip although the rectangle does not. The test works on a copy because IntersectRect
    // cuts its first argument.
    Rect meet = rect;
    if (!IntersectRect(meet, clip)) return plan;
  }
  PlanBuilder builder(plan, clip);
  for (int side = 0; side < 4; ++side) {
    if ((sides & kSideBits[side]) == 0) continue;
    const SideLines& lines = table.sides[static_cast<std::size_t>(side)];
    for (int depth = 0; depth < lines.count; ++depth)
      builder.Add(LineRect(table, side, depth, lines.lines[static_cast<std::size_t>(depth)], rect),
                  lines.lines[static_cast<std::size_t>(depth)].alpha);
  }
  const bool left = (sides & kShadeLeft) != 0, top = (sides & kShadeTop) != 0;
  const bool right = (sides & kShadeRight) != 0, bottom = (sides & kShadeBottom) != 0;
  if (!table.inside) {
    // A corner belongs to two sides and is drawn only when both are shaded.
    if (left && top) AddCorners(builder, table.topCorners, true, true, rect);
    if (top && right) AddCorners(builder, table.topCorners, false, true, rect);
    if (left && bottom) AddCorners(builder, table.bottomCorners, true, false, rect);
    if (right && bottom) AddCorners(builder, table.bottomCorners, false, false, rect);
    return plan;
  }
  // Blended lines darken each other where they overlap, so black drawing needs no extra pieces.
  if (!tintedCrossings) return plan;
  // Pairs left and right with top and bottom. These pixels follow the lines, so that opaque
  // drawing replaces the crossing with the combined shade: for kEdgeShade the top left pixel gets
  // 136 from 64 and 96.
  for (int vertical : {0, 2}) {
    for (int horizontal : {1, 3}) {
      if ((sides & kSideBits[vertical]) == 0 || (sides & kSideBits[horizontal]) == 0) continue;
      const SideLines& columns = table.sides[static_cast<std::size_t>(vertical)];
      const SideLines& rows = table.sides[static_cast<std::size_t>(horizontal)];
      for (int j = 0; j < rows.count; ++j) {
        for (int i = 0; i < columns.count; ++i) {
          // The same positions as in the inside branch of LineRect, with i and j as depths; the
          // inside tables have no insets to allow for.
          const int x = vertical == 0 ? rect.x + i : rect.Right() - 1 - i;
          const int y = horizontal == 1 ? rect.y + j : rect.Bottom() - 1 - j;
          // When the rectangle is smaller than the depth, a crossing can fall outside it.
          if (!Contains(rect, x, y)) continue;
          builder.Add({x, y, 1, 1}, CombinedAlpha(columns.lines[static_cast<std::size_t>(i)].alpha,
                                                  rows.lines[static_cast<std::size_t>(j)].alpha));
        }
      }
    }
  }
  return plan;
}
