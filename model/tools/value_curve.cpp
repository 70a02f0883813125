/*
 * Keeps a curve as a heap array of points with a separate count and capacity, and moves it to and
 * from its record. SetPoints and ReadData replace the contents without raising a signal. Apply
 * changes no events itself: it passes the curve to the installed maker and lets the object perform
 * the action it gets back.
 */
#include "model/tools/value_curve.h"

#include <algorithm>
#include <atomic>

#include "core/files/file_handle.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_item.h"

namespace {
constexpr std::uint16_t kNewCapacity = 10;
std::atomic<ValueCurveActionMaker> actionMaker{nullptr};
}  // namespace

void SetValueCurveActionMaker(ValueCurveActionMaker maker) noexcept { actionMaker.store(maker); }

void ValueCurve::Apply(LockToken& token, Sequence& object) {
  // Loaded once, so the pointer that is tested is also the one that is called, even if another
  // thread installs a maker meanwhile.
  const ValueCurveActionMaker maker = actionMaker.load();
  if (maker == nullptr) return;
  if (std::unique_ptr<UndoItem> action = maker(token, object, *this)) object.PerformAction(token, std::move(action));
}

// Starts with two points, leaving room for eight more before SetPoints has to allocate.
ValueCurve::ValueCurve() : points_(new ValueCurvePoint[kNewCapacity]), capacity_(kNewCapacity), count_(2) {
  SetType(ObjectType::ValueCurve);
  points_[0] = {0, 0};
  points_[1] = {1000, 1000};
}

// The copy gets its own array of the same capacity, but only the points in use are filled in. The
// signals are not copied and start out fresh.
ValueCurve::ValueCurve(const ValueCurve& source)
    : ToolObject(source),
      points_(new ValueCurvePoint[source.capacity_]),
      capacity_(source.capacity_),
      count_(source.count_),
      settings_(source.settings_) {
  std::copy_n(source.points_.get(), count_, points_.get());
}

bool ValueCurve::SetPoints(const ValueCurvePoint* points, std::size_t count) {
  if (count > 0xFFFF) return false;
  if (count > capacity_) {
    // The old array is freed before the copy below, so the caller's points must not lie inside
    // this curve's own array.
    points_.reset(new ValueCurvePoint[count]);
    capacity_ = static_cast<std::uint16_t>(count);
  }
  std::copy_n(points, count, points_.get());
  count_ = static_cast<std::uint16_t>(count);
  return true;
}

FileStatus ValueCurve::WriteData(LockToken&, FileHandle& file) const {
  std::uint8_t header[kHeaderSize];
  PutU16(header, settings_.first);
  PutU16(header + 2, settings_.second);
  PutU16(header + 4, static_cast<std::uint16_t>(settings_.third));
  PutU16(header + 6, count_);
  FileStatus status = file.Write(header, kHeaderSize);
  // Each point goes out as input, then output, the order in which ReadData takes them. The first
  // failed write ends the loop, and its status is returned.
  for (std::uint16_t i = 0; i < count_ && Succeeded(status); ++i) {
    std::uint8_t word[2];
    PutU16(word, static_cast<std::uint16_t>(points_[i].input));
    status = file.Write(word, 2);
    if (!Succeeded(status)) break;
    PutU16(word, static_cast<std::uint16_t>(points_[i].output));
    status = file.Write(word, 2);
  }
  return status;
}

FileStatus ValueCurve::ReadData(LockToken&, RecordCursor& cursor) {
  if (!cursor.Has(kHeaderSize)) return kFileCorrupt;
  // The whole record is checked before anything changes: a count that the
  // remaining bytes do not hold, or one too large for a 16-bit capacity with
  // its spare room, is corrupt.
  RecordCursor record = cursor;
  ValueCurveSettings settings;
  settings.first = record.TakeU16();
  settings.second = record.TakeU16();
  settings.third = record.TakeI16();
  const std::uint16_t count = record.TakeU16();
  // A count of 3 needs 12 more bytes after the header.
  if (count > kMaxReadCount || !record.Has(std::size_t{count} * kPointSize)) return kFileCorrupt;

  const auto capacity = static_cast<std::uint16_t>(count + kReadSpare);
  // Tested for any difference, so the array can shrink as well as grow: 5 points always end up
  // with a capacity of 25.
  if (capacity_ != capacity) {
    points_.reset(new ValueCurvePoint[capacity]);
    capacity_ = capacity;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    points_[i].input = record.TakeI16();
    points_[i].output = record.TakeI16();
  }
  count_ = count;
  settings_ = settings;
  // The caller's cursor moves only now, so a corrupt record leaves it where it was.
  cursor = record;
  return kFileOk;
}
