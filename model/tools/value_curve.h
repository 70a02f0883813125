#pragma once
// A tool object that maps event values in thousandths (0..1000) to new
// values through a curve of points, ascending by input. It keeps three
// settings for its editor, which the model only stores, copies, writes and
// reads.

#include <cstdint>
#include <memory>

#include "core/signals/signal.h"
#include "model/tools/tool_object.h"

class UndoItem;
class ValueCurve;

struct ValueCurvePoint {
  std::int16_t input;   // thousandths
  std::int16_t output;  // thousandths
};

struct ValueCurveSettings {
  std::uint16_t first = 0;
  std::uint16_t second = 1000;
  std::int32_t third = 0;  // kept as 16 bits in the record
  bool operator==(const ValueCurveSettings&) const noexcept = default;
};

class ValueCurve : public ToolObject {
 public:
  static constexpr std::size_t kHeaderSize = 8;
  static constexpr std::size_t kPointSize = 4;
  // Spare room a read record gets beyond its points.
  static constexpr std::uint16_t kReadSpare = 20;
  // The largest point count whose array (count + kReadSpare) a 16-bit
  // capacity can hold.
  static constexpr std::uint16_t kMaxReadCount = 0xFFFF - kReadSpare;

  ValueCurve();
  ValueCurve(const ValueCurve& source);

  FileStatus WriteData(LockToken& token, FileHandle& file) const override;
  FileStatus ReadData(LockToken& token, RecordCursor& cursor) override;
  // Scales the object's selected events through the curve as one undo step
  // of its history; nothing while no action maker is installed.
  void Apply(LockToken& token, Sequence& object) override;

  const ValueCurvePoint* Points() const noexcept { return points_.get(); }
  std::uint16_t Count() const noexcept { return count_; }
  std::uint16_t Capacity() const noexcept { return capacity_; }
  const ValueCurveSettings& Settings() const noexcept { return settings_; }
  void SetSettings(const ValueCurveSettings& settings) noexcept { settings_ = settings; }
  // Replaces the points; the capacity grows when they do not fit. False
  // (nothing changed) for more points than a 16-bit count holds.
  bool SetPoints(const ValueCurvePoint* points, std::size_t count);

  // For the curve's editor.
  Signal PointsChanged;
  Signal SettingsChanged;

 private:
  std::unique_ptr<ValueCurvePoint[]> points_;
  std::uint16_t capacity_ = 0;
  std::uint16_t count_ = 0;
  ValueCurveSettings settings_;
};

// Applying a value curve is an edit action, which lives in the layer above
// the model. That layer installs the maker of the action at start-up
// (InstallToolObjectActions); a maker that returns none applies nothing.
using ValueCurveActionMaker = std::unique_ptr<UndoItem> (*)(LockToken& token, Sequence& object,
                                                            const ValueCurve& curve);
void SetValueCurveActionMaker(ValueCurveActionMaker maker) noexcept;
