/*
 * Decides by kind, and optionally by a range, whether an event passes, and changes a sequence's
 * selection to match. Apply runs Passes over the object's events inside one change and one edit
 * scope. The settings travel as a fixed record, whose field order WriteData and ReadData must keep
 * in step.
 */
#include "model/tools/selection_filter.h"

#include "core/files/file_handle.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

SelectionFilter::SelectionFilter() { SetType(ObjectType::SelectionFilter); }

std::uint32_t PointValueInThousandths(std::uint32_t value) noexcept {
  // The product needs 64 bits. The divisor is one more than the top value, which keeps the top at
  // 1000 instead of 1001; results round down, so 0x40000000 gives 500.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) * 1001u / 2147483649u);
}

FileStatus SelectionFilter::WriteData(LockToken&, FileHandle& file) const {
  // Zeroed first because byte 5 belongs to no field and is written as it stands.
  std::uint8_t record[kRecordSize] = {};
  PutU16(record, settings_.flags);
  record[2] = settings_.mode;
  record[3] = settings_.velocityLow;
  record[4] = settings_.velocityHigh;
  PutU16(record + 6, settings_.valueLow);
  PutU16(record + 8, settings_.valueHigh);
  return file.Write(record, kRecordSize);
}

FileStatus SelectionFilter::ReadData(LockToken&, RecordCursor& cursor) {
  // The takes below do no checking of their own; with the skipped byte they add up to exactly this
  // size.
  if (!cursor.Has(kRecordSize)) return kFileCorrupt;
  settings_.flags = cursor.TakeU16();
  settings_.mode = cursor.TakeByte();
  settings_.velocityLow = cursor.TakeByte();
  settings_.velocityHigh = cursor.TakeByte();
  cursor.Skip(1);  // reserved
  settings_.valueLow = cursor.TakeU16();
  settings_.valueHigh = cursor.TakeU16();
  return kFileOk;
}

bool SelectionFilter::Passes(const Event& event) const noexcept {
  const std::uint16_t flags = settings_.flags;
  auto has = [flags](std::uint16_t bit) { return (flags & bit) != 0; };
  switch (event.Kind()) {
    case EventKind::Tempo: return has(filter_flags::kTempo);
    case EventKind::Point: {
      if (!has(filter_flags::kPoints)) return false;
      if (!has(filter_flags::kValueRange)) return true;
      const std::uint32_t value = PointValueInThousandths(static_cast<const PointEvent&>(event).value);
      return settings_.valueLow <= value && value <= settings_.valueHigh;
    }
    // Parameter events share the flag of the curve points, but the value range is not tested for
    // them.
    case EventKind::Param: return has(filter_flags::kPoints);
    case EventKind::SysEx: return has(filter_flags::kSysEx);
    case EventKind::Note: {
      if (!has(filter_flags::kNotes)) return false;
      if (!has(filter_flags::kVelocityRange)) return true;
      const std::uint8_t velocity = static_cast<const NoteEvent&>(event).velocity;
      return settings_.velocityLow <= velocity && velocity <= settings_.velocityHigh;
    }
    case EventKind::Seq: return has(filter_flags::kSequences);
    case EventKind::Sound: return has(filter_flags::kSounds);
    default: return false;
  }
}

void SelectionFilter::Apply(LockToken& token, Sequence& object) {
  const auto mode = static_cast<FilterMode>(settings_.mode);
  object.BeginChange();
  EventEditScope scope(token, object);
  scope.Begin();
  for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e)) {
    if (Passes(*e))
      scope.SetSelected(e, mode != FilterMode::Remove);
    else if (mode == FilterMode::Select)
      scope.SetSelected(e, false);
  }
  scope.Commit();
  object.EndChange(token);
}
