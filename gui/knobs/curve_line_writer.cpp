/*
 * Holds back curve columns and emits rectangles once the pattern breaks. AddColumn lengthens a
 * level run or flushes it, and FlushRun draws the run's fill, the connector from the previous run
 * and the line itself. Collapsed points are gathered separately, by column. Finish has to follow
 * the last call, or the pending run and vertical line stay undrawn.
 */
#include "gui/knobs/curve_line_writer.h"

#include <algorithm>

#include "gui/knobs/curve_canvas.h"

void CurveLineWriter::Fill(const Rect& rect, ColorValue color, std::uint8_t alpha) {
  Rect r = rect;
  if (IntersectRect(r, clip_)) canvas_.FillRect(r, color, alpha);
}

void CurveLineWriter::AddColumn(std::int32_t x, std::int32_t y, ColorValue fill) {
  if (hasLastColumn_ && x <= lastColumn_) return;
  hasLastColumn_ = true;
  lastColumn_ = x;
  if (runActive_ && y == runY_ && fill == runColor_ && x == runStart_ + runCount_) {
    ++runCount_;
    return;
  }
  FlushRun();
  runActive_ = true;
  runStart_ = x;
  runCount_ = 1;
  runY_ = y;
  runColor_ = fill;
}

void CurveLineWriter::FlushRun() {
  if (!runActive_) return;
  runActive_ = false;
  const std::int32_t y = runY_;
  // With the origin at row 50, a run at row 40 fills rows 41 to 50 and a run at row 60 fills rows
  // 50 to 59.
  if (style_.fillAlpha != 0) {
    // The curve's own row is never filled.
    if (y < style_.originY)
      Fill({runStart_, y + 1, runCount_, style_.originY - y}, runColor_, style_.fillAlpha);
    else if (y > style_.originY)
      Fill({runStart_, style_.originY, runCount_, y - style_.originY}, runColor_, style_.fillAlpha);
  }
  std::int32_t start = runStart_;
  std::int32_t count = runCount_;
  if (hasLastY_) {
    // The previous run has drawn its own row, so the connector starts one row closer: from 10 to
    // 14 it covers rows 11 to 14 of the first column. A step of one row needs none.
    if (lastY_ < y)
      ++lastY_;
    else if (lastY_ > y)
      --lastY_;
    if (lastY_ != y) {
      const std::int32_t from = std::min(lastY_, y);
      Fill({start, from, 1, std::max(lastY_, y) - from + 1}, style_.lineColor, style_.lineAlpha);
      ++start;
      --count;
    }
  }
  if (count > 0) Fill({start, y, count, 1}, style_.lineColor, style_.lineAlpha);
  hasLastY_ = true;
  lastY_ = y;
}

void CurveLineWriter::AddCollapsed(std::int32_t x, std::int32_t y1, std::int32_t y2) {
  const std::int32_t low = std::min(y1, y2);
  const std::int32_t high = std::max(y1, y2);
  if (collapsedActive_ && x == collapsedX_) {
    collapsedLow_ = std::min(collapsedLow_, low);
    collapsedHigh_ = std::max(collapsedHigh_, high);
    return;
  }
  FlushCollapsed();
  collapsedActive_ = true;
  collapsedX_ = x;
  collapsedLow_ = low;
  collapsedHigh_ = high;
}

void CurveLineWriter::FlushCollapsed() {
  if (!collapsedActive_) return;
  collapsedActive_ = false;
  Fill({collapsedX_, collapsedLow_, 1, collapsedHigh_ - collapsedLow_ + 1}, style_.lineColor, style_.lineAlpha);
}

void CurveLineWriter::Finish() {
  FlushRun();
  FlushCollapsed();
}
