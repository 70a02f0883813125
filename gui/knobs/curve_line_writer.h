#pragma once
// Turns the columns of a curve into as few rectangles as possible: runs of
// columns with one y and colour become one line (and one fill toward the
// origin row), a step between runs becomes one connector column, and
// points that share a column become one vertical line. The line comes out
// continuous, one pixel wide, with no pixel of it drawn twice.

#include <cstdint>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

class CurveCanvas;

struct CurveLineStyle {
  ColorValue lineColor = 0;
  std::uint8_t lineAlpha = 255;
  std::uint8_t fillAlpha = 0;
  std::int32_t originY = 0;
};

class CurveLineWriter {
 public:
  CurveLineWriter(CurveCanvas& canvas, const Rect& clip, const CurveLineStyle& style)
      : canvas_(canvas), clip_(clip), style_(style) {}

  // One column of the line; columns come left to right, a repeated one is
  // ignored.
  void AddColumn(std::int32_t x, std::int32_t y, ColorValue fill);
  // Points that map to column x, from y1 to y2.
  void AddCollapsed(std::int32_t x, std::int32_t y1, std::int32_t y2);
  // Draws what is pending.
  void Finish();

 private:
  void Fill(const Rect& rect, ColorValue color, std::uint8_t alpha);
  void FlushRun();
  void FlushCollapsed();

  CurveCanvas& canvas_;
  Rect clip_;
  CurveLineStyle style_;
  // The pending run.
  bool runActive_ = false;
  std::int32_t runStart_ = 0;
  std::int32_t runCount_ = 0;
  std::int32_t runY_ = 0;
  ColorValue runColor_ = 0;
  bool hasLastY_ = false;
  std::int32_t lastY_ = 0;
  bool hasLastColumn_ = false;
  std::int32_t lastColumn_ = 0;
  // The pending vertical line.
  bool collapsedActive_ = false;
  std::int32_t collapsedX_ = 0;
  std::int32_t collapsedLow_ = 0;
  std::int32_t collapsedHigh_ = 0;
};
