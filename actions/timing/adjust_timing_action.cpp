/*
 * Computes new positions and lengths for the selected events and then exchanges them with the
 * current ones. For each event the constructor applies quantizing, random shifts and swing in that
 * order, limits the result and stores it in entries_ without touching the event. DoRedo swaps
 * these values with the event's fields, after which the entries hold the former ones.
 */
#include "actions/timing/adjust_timing_action.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "actions/events/event_action_support.h"
#include "actions/sizing/reposition_event.h"
#include "actions/timing/timing_random.h"
#include "core/progress_task.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

namespace {

// Which shifts a quantize step may make: all, or those between two bounds
// given in percent of half a grid step.
class SensitivityWindow {
 public:
  SensitivityWindow(const AdjustTimingSettings& s, std::int64_t step) {
    const auto [lo, hi] = std::minmax(s.sensitivityLow, s.sensitivityHigh);
    // The full range turns the window off, so even shifts of more than half a step pass. Otherwise
    // the bounds are step / 200 per percent: 50 percent of a 480 step gives 120, half of the 240
    // that a nearest line can be away.
    on_ = !(lo == 0 && hi == 100);
    low_ = static_cast<std::int64_t>(lo) * step / 200;
    high_ = static_cast<std::int64_t>(hi) * step / 200;
  }
  bool Passes(std::int32_t shift) const {
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(shift));
    return !on_ || (low_ <= d && d <= high_);
  }

 private:
  bool on_;
  std::int64_t low_;
  std::int64_t high_;
};

// The part of a shift that a strength in percent makes, in the 32-bit
// arithmetic of the shifts themselves.
std::int32_t Partial(std::int32_t shift, std::int32_t strength) {
  // Multiplied in 64 bits so the product cannot overflow; the division rounds toward zero, so half
  // of -15 is -7.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(shift) * strength / 100);
}

std::int32_t Shift32(std::int64_t d) { return static_cast<std::int32_t>(d); }

// Swing on a grid twice as long: the first half of each long step is
// stretched to S, the second squeezed to T (or the other way round).
class Swing {
 public:
  Swing(LockToken& token, const Sequence& owner, const TimingNesting& nesting, const AdjustTimingSettings& s,
        std::int64_t step) {
    const int note = s.grid & 0x0F;
    // Only note values 1 to 7 in the low four bits of the grid code, together with a swing other
    // than 0, create the grid; in other cases On() stays false and Remap must not be called.
    if (note == 0 || note >= 8 || s.swing == 0) return;
    grid_.emplace(token, owner, nesting, s.grid - 1);
    // A step of 240 with swing 50 gives 360 and 120. The two always add up to the long step of
    // 480, so its ends stay where they are.
    stretched_ = (static_cast<std::int64_t>(s.swing) + 100) * step / 100;
    squeezed_ = 2 * step - stretched_;
  }
  bool On() const noexcept { return grid_.has_value(); }
  std::int64_t Remap(std::int64_t p) const {
    const std::int64_t a = grid_->Floor(p);
    // The + 1 makes a position on a line count as the start of the step after it, not as an empty
    // step.
    const std::int64_t c = grid_->Ceil(p + 1);
    const std::int64_t half = (c - a) / 2;
    if (half <= 0) return p;
    // With those numbers and a long step from 0 to 480, position 120 goes to 180, 240 to 360, and
    // 360 to 480 - 120 * 120 / 240 = 420.
    if (p - a > half) return c - (c - p) * squeezed_ / half;
    return a + (p - a) * stretched_ / half;
  }

 private:
  std::optional<TimingGrid> grid_;
  std::int64_t stretched_ = 0;
  std::int64_t squeezed_ = 0;
};

}  // namespace

AdjustTimingAction::AdjustTimingAction(LockToken& token, const TimingNesting& nesting, Sequence& owner,
                                       const AdjustTimingSettings& s) {
  SetName(L"Adjust timing");
  const std::int64_t g = GridCodeToLength(s.grid);
  const TimingGrid grid(token, owner, nesting, s.grid);
  const SensitivityWindow window(s, g);
  const Swing swing(token, owner, nesting, s, g);
  const double r1Amount = static_cast<double>(static_cast<std::int64_t>(s.startRandom) * g / 100);
  const double r2Amount = static_cast<double>(static_cast<std::int64_t>(s.endRandom) * g / 100);
  TimingRandom random(s.seed);
  const std::int32_t mode = s.quantizeMode;
  const std::int32_t endStrength = s.endStrength;

  const std::vector<Event*> selected = CollectSelectedEvents(owner);
  ProgressTask* progress = owner.currentProgress;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    // A long run reports how far it has come, every 1024 events.
    if (progress != nullptr && (i & 1023) == 0) progress->SetProgress(double(i) / double(selected.size()));
    Event* e = selected[i];
    // The position without earlier adjustments. Starting from it replaces an earlier timing
    // change; starting from the current position adds to it.
    const std::int64_t o = e->position - e->positionAdjust;
    const std::int64_t b = s.fromUnadjusted ? o : e->position;
    std::int64_t p = b;
    if (s.startStrength != 0 && mode != quantize_mode::kEnd) {
      const std::int64_t q = grid.Nearest(b);
      const std::int32_t d = Shift32(q - b);
      // At strength 50, an event at 110 with its nearest line at 120 moves to 115. A shift outside
      // the window leaves it at b.
      if (window.Passes(d)) p = s.startStrength == 100 ? q : b + Partial(d, s.startStrength);
    }

    const bool hasLength = e->IsRanged() && e->Kind() != EventKind::Marker;
    std::int64_t length = 0;
    std::int64_t ol = 0;
    if (hasLength) {
      ol = e->length - e->lengthAdjust;
      // Here the end stays put while the start moves: an event from 100 to 200 whose start goes to
      // 120 gets length 80. The other modes carry the length along.
      if (mode == quantize_mode::kStartAndEnd) length = s.fromUnadjusted ? o + ol - p : e->position + e->length - p;
      else length = s.fromUnadjusted ? ol : e->length;
      if (endStrength != 0) {
        switch (mode) {
          case quantize_mode::kStartAndLength: {
            const std::int64_t q1 = grid.Nearest(p);
            std::int64_t q2 = grid.Nearest(q1 + length);
            // When both ends snap to the same line, the end takes the next one, so the target
            // length is never zero.
            if (q2 <= q1) q2 = grid.Ceil(q1 + 1);
            const std::int64_t target = q2 - q1;
            const std::int32_t d = Shift32(target - length);
            if (window.Passes(d)) length = endStrength == 100 ? target : length + Partial(d, endStrength);
            break;
          }
          case quantize_mode::kStartSetLength: {
            // Grid code 0 takes the bar length at the event's place. This mode sets the length
            // without asking the sensitivity window.
            const std::int64_t target = s.grid == 0 ? grid.BarLengthAt(p) : g;
            length = endStrength == 100 ? target : length + (target - length) * endStrength / 100;
            break;
          }
          case quantize_mode::kStartAndEnd: {
            const std::int64_t end = p + length;
            std::int64_t q = grid.Nearest(end);
            // As above, an end that would fall on or before the start goes to the next line after
            // it.
            if (q <= p) q = grid.Ceil(p + 1);
            const std::int32_t d = Shift32(q - end);
            if (window.Passes(d)) length = endStrength == 100 ? q - p : end + Partial(d, endStrength) - p;
            break;
          }
          case quantize_mode::kEnd: {
            const std::int64_t end = p + length;
            const std::int64_t q = grid.Nearest(end);
            const std::int32_t d = Shift32(q - end);
            // The whole event moves so that its end meets the line; its length stays.
            if (window.Passes(d)) p = (endStrength == 100 ? q : end + Partial(d, endStrength)) - length;
            break;
          }
          default: break;
        }
      }
    }

    if (r1Amount != 0.0 || r2Amount != 0.0) {
      // Both numbers are drawn for each event even if only one is used, so the drawing order does
      // not depend on which kind of shift applies to an event.
      const double r1 = random.NextFraction();
      const double r2 = random.NextFraction();
      if (s.startRandom != 0 && mode != quantize_mode::kEnd) {
        // Half the amount is subtracted to center the shift: with an amount of 100, a fraction of
        // 0.25 gives 25 - 50 = -25.
        const auto shift = static_cast<std::int64_t>(r1 * r1Amount) - static_cast<std::int64_t>(r1Amount * 0.5);
        p += shift;
        // Takes the start's shift out of the length, so that the end stays where quantizing put
        // it.
        if (mode == quantize_mode::kStartAndEnd) length -= shift;
      }
      if (s.endRandom != 0 && hasLength && mode != quantize_mode::kStart)
        length += static_cast<std::int64_t>(r2 * r2Amount) - static_cast<std::int64_t>(r2Amount * 0.5);
    }

    if (swing.On()) {
      // Taken before p is remapped, because the new length is the remapped end minus the remapped
      // start.
      const std::int64_t end = p + length;
      if (mode != quantize_mode::kEnd) p = swing.Remap(p);
      if (hasLength && mode != quantize_mode::kStart) length = swing.Remap(end) - p;
    }

    if (p < 0) p = 0;
    if (hasLength) {
      // A length shrunk to nothing becomes 1, but an event whose unadjusted length was already 0
      // may keep 0.
      if (length < 1) length = ol > 0 ? 1 : 0;
    } else {
      length = 0;
    }
    // The adjustments are measured from the unadjusted values after all limiting, so subtracting
    // them from the new position and length still gives the originals.
    entries_.push_back({e, p, length, p - o, length - ol});
  }
}

bool AdjustTimingAction::DoRedo(LockToken& token, Sequence& owner) {
  auto hasLength = [](const Event* e) { return e->IsRanged() && e->Kind() != EventKind::Marker; };
  // Events whose position changes are taken out and put back (each undo and
  // redo exactly where the step before took them from); a change of length
  // alone leaves the event in its place among the events of its position.
  std::vector<Event*> moving;
  for (const TimingEntry& entry : entries_)
    if (entry.event->position != entry.position) moving.push_back(entry.event);
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  // Moving events are taken out before any position changes, so the list never holds an event
  // whose position no longer fits its place.
  moved_.Remove(scope, moving);
  for (TimingEntry& entry : entries_) {
    Event* e = entry.event;
    // A swap undoes itself when run again, so the entry always holds the values for the opposite
    // direction.
    auto exchange = [&] {
      std::swap(e->position, entry.position);
      std::swap(e->positionAdjust, entry.positionAdjust);
      if (!hasLength(e)) return;
      std::swap(e->length, entry.length);
      std::swap(e->lengthAdjust, entry.lengthAdjust);
    };
    // Moving events are already unlinked here and take the plain exchange. One that is still
    // linked and changes its length is taken out and put back before its follower; if only
    // adjustments differ, it can stay linked.
    if (e->ownerLink.IsLinked() && hasLength(e) && e->length != entry.length) ReplaceInPlace(scope, e, exchange);
    else exchange();
  }
  moved_.Insert(scope, moving);
  scope.Commit();
  return true;
}
