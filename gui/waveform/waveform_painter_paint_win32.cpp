// Drawing the columns: a bipolar trace or a rectified bar graph.
#include <algorithm>

#include "gui/painter/painter.h"
#include "gui/waveform/waveform_painter.h"

void WaveformPainter::Paint(Painter& painter, LockToken& token, const Sound& sound, std::int32_t channel,
                            const SoundEvent* event, const Rect& clip) {
  Rect area = rect_;
  if (!IntersectRect(area, clip)) return;
  Update(token, sound, channel, event);
  if (columns_.empty()) return;
  if (style == kRectified)
    DrawRectified(painter, area);
  else
    DrawBipolar(painter, area);
}

void WaveformPainter::DrawBipolar(Painter& painter, const Rect& area) {
  const ColorValue ink = ResolveThemeColor(color == 0xFFFFFFFF ? ThemeColorRef(3) : color);
  const std::int64_t h = rect_.height;
  const bool full = size_ == kFullSize;
  const auto y = [&](std::int64_t v) { return RowOfValue(v); };
  if (full)
    painter.FillSolidRect({area.x, rect_.y + static_cast<int>(h * 0x7FFF / 0x10000), area.width, 1}, ink, area);
  else if (top_ >= 0 && bottom_ <= 0)
    painter.FillSolidRect({area.x, rect_.y + static_cast<int>(y(0)), area.width, 1}, ink, area);
  int start = area.x - rect_.x;
  if (start > 0) --start;
  const int end = area.Right() - rect_.x;
  std::int64_t prevTop = -1;
  std::int64_t prevBottom = -1;
  int runStart = start;
  std::int64_t runTop = -1;
  std::int64_t runBottom = -1;
  const auto flush = [&](int until) {
    if (runTop < 0) return;
    painter.FillSolidRect({rect_.x + runStart, rect_.y + static_cast<int>(runTop), until - runStart,
                           static_cast<int>(runBottom - runTop + 1)},
                          ink, area);
  };
  for (int j = start; j < end && j < static_cast<int>(columns_.size()); ++j) {
    std::int64_t t = y(columns_[std::size_t(j)].maximum);
    std::int64_t b = y(columns_[std::size_t(j)].minimum);
    if (prevTop >= 0) {
      if (t > prevBottom) t = prevBottom + 1;
      if (b < prevTop) b = prevTop - 1;
    }
    t = std::clamp<std::int64_t>(t, 0, h - 1);
    b = std::clamp<std::int64_t>(b, t, h - 1);
    if (t != runTop || b != runBottom) {
      flush(j);
      runStart = j;
      runTop = t;
      runBottom = b;
    }
    prevTop = y(columns_[std::size_t(j)].maximum);
    prevBottom = y(columns_[std::size_t(j)].minimum);
  }
  flush(std::min(end, static_cast<int>(columns_.size())));
}

void WaveformPainter::DrawRectified(Painter& painter, const Rect& area) {
  const ColorValue ink = ResolveThemeColor(color == 0xFFFFFFFF ? ThemeColorRef(3) : color);
  const std::int64_t h = rect_.height;
  const int end = area.Right() - rect_.x;
  for (int j = std::max(area.x - rect_.x, 0); j < end && j < static_cast<int>(columns_.size()); ++j) {
    const WaveColumn& c = columns_[std::size_t(j)];
    const std::uint64_t m = std::max<std::int64_t>(c.maximum, -std::int64_t(c.minimum));
    const std::int64_t l = std::max<std::int64_t>(1, std::int64_t((std::uint64_t(h + 1) * (m >> 15)) >> 16));
    const std::int64_t bar = std::min(l, h);
    painter.FillSolidRect({rect_.x + j, rect_.y + static_cast<int>(h - bar), 1, static_cast<int>(bar)}, ink, area);
  }
}
