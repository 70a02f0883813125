#pragma once
// One channel of a sound drawn as a waveform into a rectangle: per pixel
// column the minimum and maximum sample value of the frames the column
// covers (32-bit full scale), as a bipolar trace around a centre line or as
// a rectified bar graph. The columns are kept between paints and
// recomputed only when the time mapping, the sound's data or the drawn
// sound event changed, and then only for the sample blocks that changed
// since. At more than 512 frames per column the blocks' 512-frame overview
// tables are read; at fewer, the samples themselves.
//
// The mapping comes from an editor (a `WaveformMapping`: time to columns,
// through the drawn event when there is one) or, standalone, from a first
// frame and a frame count over the width. GUI thread; the caller holds the
// shared project lock.

#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/waveform/waveform_mapping.h"

class Painter;
class Sound;
class SoundChannel;
struct SoundEvent;

struct WaveColumn {
  std::int32_t maximum = 0;
  std::int32_t minimum = 0;
  friend bool operator==(const WaveColumn&, const WaveColumn&) = default;
};

// The row of a sample value in a rectangle h rows high showing the values
// [bottom, top]: values above the top on row 0, below the bottom on the last.
std::int64_t WaveRowOfValue(std::int64_t value, std::int64_t top, std::int64_t bottom, std::int64_t h) noexcept;

class WaveformPainter {
 public:
  static constexpr std::int64_t kSampleReadLimit = 512;
  static constexpr std::int64_t kFullTop = 0x7FFFFFFF;
  static constexpr std::int64_t kFullBottom = -0x80000000LL;
  static constexpr std::int64_t kFullSize = std::int64_t(1) << 32;

  enum Style : std::int32_t { kBipolar = 0, kRectified = 1 };

  // With an editor's mapping (kept by the caller while the painter uses
  // it): the mapping, the rectangle (a change forgets the columns) and the
  // value range.
  void SetMapping(const WaveformMapping* mapping) noexcept { mapping_ = mapping; }
  void SetRect(const Rect& rect);
  void SetValueRange(std::int64_t top, std::int64_t bottom) noexcept;
  // Without a view: frames [first, first + count) over the rectangle.
  void SetStandalone(std::int64_t first, std::int64_t count, const Rect& rect);

  // Recomputes the columns when a key changed; true when it computed.
  bool Update(LockToken& token, const Sound& sound, std::int32_t channel, const SoundEvent* event);
  // Update, then draws the columns of the clipped rectangle.
  void Paint(Painter& painter, LockToken& token, const Sound& sound, std::int32_t channel, const SoundEvent* event,
             const Rect& clip);

  int ColumnOfFrame(LockToken& token, std::int64_t frame) const;
  std::int64_t FrameOfColumn(LockToken& token, int x) const;
  // The sample value at a row of the rectangle, with the range rounded to
  // the channel's quantisation steps when each step has a pixel.
  std::int32_t ValueAtY(const SoundChannel& channel, int y) const noexcept;
  // The row (from the rectangle's top) the value is drawn on.
  std::int64_t RowOfValue(std::int64_t value) const noexcept { return WaveRowOfValue(value, top_, bottom_, rect_.height); }

  const std::vector<WaveColumn>& Columns() const noexcept { return columns_; }
  const Rect& GetRect() const noexcept { return rect_; }
  // How many columns the last computation wrote (for tests and benches).
  int ComputedColumns() const noexcept { return computed_; }

  Style style = kBipolar;
  // 0xFFFFFFFF: theme palette entry 4.
  ColorValue color = 0xFFFFFFFF;

 private:
  void Invalidate() noexcept { generation_ = 0; }
  bool IsNewer(std::int32_t blockStamp) const noexcept;
  void ComputePeakColumns(LockToken& token, const SoundChannel& channel);
  void ComputeSampleColumns(LockToken& token, const SoundChannel& channel);
  void ApplyEventEnvelope(LockToken& token, int first, int count);
  void DrawBipolar(Painter& painter, const Rect& area);
  void DrawRectified(Painter& painter, const Rect& area);

  const WaveformMapping* mapping_ = nullptr;
  Rect rect_;
  std::int64_t top_ = kFullTop;
  std::int64_t bottom_ = kFullBottom;
  std::int64_t size_ = std::int64_t(1) << 32;

  // Cache keys.
  std::int32_t soundId_ = 0;
  std::int32_t undoStamp_ = 0;
  std::uint32_t changeCounter_ = 0;
  std::int32_t generation_ = 0;
  bool computedOnce_ = false;
  // The drawn event's envelope.
  std::int16_t gain_ = 0;
  std::int64_t fadeIn_ = 0;
  std::int64_t fadeOut_ = 0;
  // The mapping the columns were computed for.
  WaveformMapping::Key mapKey_;
  std::int64_t firstFrame_ = 0, frameCount_ = 0;
  std::int64_t computedFirst_ = -1, computedCount_ = -1;

  const SoundEvent* event_ = nullptr;
  std::vector<WaveColumn> columns_;
  int computed_ = 0;
};
