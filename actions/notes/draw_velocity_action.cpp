/*
 * Applies a pen stroke to note velocities step by step while it is drawn. Draw first has TakeNotes
 * record the notes newly reached with their untouched values, then sets those between the last pen
 * position and this one along a straight line. The records gather over the whole stroke, so undo
 * and redo cover it in one go.
 */
#include "actions/notes/draw_velocity_action.h"

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

std::int32_t VelocityPenValue(std::int32_t pixels, std::int32_t height) noexcept {
  // A region too low to hold two pixel rows has no scale to divide by.
  if (height <= 1) return 127;
  const std::int64_t y = std::clamp(pixels, 0, height - 1);
  // Taller regions give each value an equal share of rows: at height 256, rows 0 and 1 give 127.
  // Lower ones use height - 1 so that both ends are reached: at height 100, row 99 gives exactly
  // 0.
  const std::int64_t scaled = height - 1 > 127 ? y * 128 / height : y * 127 / (height - 1);
  return static_cast<std::int32_t>(127 - scaled);
}

// Not clamped, so a pen outside the region gives a larger offset; Draw limits the final velocity
// instead.
std::int32_t RelativeVelocityPenValue(std::int32_t pixels, std::int32_t height, std::int32_t centre) noexcept {
  if (height <= 1) return 127 - centre;
  return static_cast<std::int32_t>(127 - std::int64_t{pixels} * 127 / (height - 1) - centre);
}

DrawVelocityAction::DrawVelocityAction(bool attack, bool selectedOnly, bool relative)
    : attack_(attack), selectedOnly_(selectedOnly), relative_(relative) {
  SetName(GetText(text_id::edit_DrawVelocity));
}

bool DrawVelocityAction::Eligible(const Event& e) const noexcept {
  return e.IsNote() && (!selectedOnly_ || e.IsSelected());
}

std::uint8_t& DrawVelocityAction::ValueOf(NoteEvent& note) const noexcept {
  return attack_ ? note.velocity : note.releaseVelocity;
}

// Records each note once, before its first change. The first step takes the notes that cover x;
// later steps take only what lies beyond the touched range, and a step inside it takes nothing.
void DrawVelocityAction::TakeNotes(const Sequence& owner, std::int64_t x) {
  std::vector<Record> taken;
  auto take = [&](Event* e) {
    auto* note = static_cast<NoteEvent*>(e);
    taken.push_back({note, ValueOf(*note), ValueOf(*note)});
  };
  if (touched_.Empty()) {
    for (Event* e = owner.FirstEvent(); e != nullptr && e->position <= x; e = owner.NextEvent(e))
      if (Eligible(*e) && e->position + e->length > x) take(e);
  } else if (x < touched_.start) {
    for (Event* e = owner.FirstEvent(); e != nullptr && e->position < touched_.start; e = owner.NextEvent(e)) {
      const std::int64_t end = e->position + e->length;
      // Notes reaching past the start of the touched range were dealt with earlier; only those
      // that end between x and that start are new.
      if (Eligible(*e) && end > x && end <= touched_.start) take(e);
    }
    records_.insert(records_.begin(), taken.begin(), taken.end());
    // They are already in at the front, so the shared insert below must find nothing.
    taken.clear();
  } else if (x >= touched_.end) {
    // Includes notes that lie wholly between the old end and x, which a fast pen jumps over.
    for (Event* e = owner.FirstEvent(); e != nullptr && e->position <= x; e = owner.NextEvent(e))
      if (Eligible(*e) && e->position >= touched_.end) take(e);
  } else {
    return;
  }
  records_.insert(records_.end(), taken.begin(), taken.end());
  touched_.Grow(x);
}

void DrawVelocityAction::Draw(LockToken& token, Sequence& owner, std::int64_t x, std::int32_t v) {
  // In relative mode the value is an offset and may be negative.
  if (!relative_) v = std::clamp(v, 0, 127);
  TakeNotes(owner, x);
  std::int64_t lo = x, hi = x + 1;
  std::int64_t left = v, right = v;
  if (lastPen_ != kNoPenPosition) {
    if (x == lastPen_) {
      left = lastValue_;
    } else if (x > lastPen_) {
      // The range from lo up to but not including hi leaves out the last pen position, which the
      // step before has handled.
      lo = lastPen_ + 1;
      left = lastValue_;
    } else {
      hi = lastPen_;
      right = lastValue_;
    }
  }
  EventEditScope scope(token, owner);
  scope.Begin();
  for (Record& r : records_) {
    NoteEvent& note = *r.note;
    if (note.position >= hi) break;
    if (note.position + note.length <= lo) continue;
    // With the last pen at 99 and value 40, now 199 and 100, lo is 100 and hi 200; a note at 150
    // gets 40 + 60 * 50 / 100 = 70. A note that began before lo takes the left value.
    std::int64_t w = note.position <= lo ? left : left + (right - left) * (note.position - lo) / (hi - lo);
    // Starts from the value before the stroke, so passing a note again does not add up: an offset
    // of 20 on 64 gives (60 + 256) / 4 = 79.
    if (relative_) w = std::clamp<std::int64_t>((3 * w + 4 * std::int64_t{r.oldValue}) / 4, 0, 127);
    // Attack velocity 0 would mean note off in MIDI.
    if (attack_) w = std::max<std::int64_t>(w, 1);
    r.newValue = static_cast<std::uint8_t>(w);
    ValueOf(note) = r.newValue;
    scope.EventChanged(&note);
  }
  scope.Commit();
  lastPen_ = x;
  lastValue_ = v;
}

void DrawVelocityAction::Write(LockToken& token, Sequence& owner, bool redo) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Record& r : records_) {
    ValueOf(*r.note) = redo ? r.newValue : r.oldValue;
    scope.EventChanged(r.note);
  }
  scope.Commit();
}

bool DrawVelocityAction::DoRedo(LockToken& token, Sequence& owner) {
  Write(token, owner, true);
  return true;
}

bool DrawVelocityAction::DoUndo(LockToken& token, Sequence& owner) {
  Write(token, owner, false);
  return true;
}
