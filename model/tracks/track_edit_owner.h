#pragma once
// The control that edits a track's gain, pan or send: one at a time for
// each value. A drag takes the value when it starts and gives it back when
// it ends, however it ends; a control that finds the value taken by
// another one leaves it alone. GUI thread, under the project lock.

#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class Track;

enum class TrackEditedValue : int { kGain = 0, kPan = 1, kSend = 2 };

// The control editing the value, or null.
const void* EditOwnerOf(const Track& track, TrackEditedValue value) noexcept;
// Whether a control other than `self` edits the value.
inline bool EditedByAnother(const Track& track, TrackEditedValue value, const void* self) noexcept {
  const void* owner = EditOwnerOf(track, value);
  return owner != nullptr && owner != self;
}

// One control's hold on one value of one track. Each taking or giving back
// is announced as the track's change (for the gain of a parameter track,
// which the engine plays from its held value, as a rebuild of the
// arrangement's structure). The hold follows the track: a deleted track
// ends it.
class TrackEditHold {
 public:
  explicit TrackEditHold(const void* owner) noexcept : owner_(owner) {}
  ~TrackEditHold() = default;
  TrackEditHold(const TrackEditHold&) = delete;
  TrackEditHold& operator=(const TrackEditHold&) = delete;

  // Gives back any earlier hold, then takes the value: false, holding
  // nothing, when another control edits it.
  bool Take(LockToken& token, Track& track, TrackEditedValue value);
  // Gives the value back when it is still this control's; nothing otherwise.
  void Release(LockToken& token);
  // The held track (null when nothing is held or the track went).
  Track* HeldTrack() const noexcept;
  TrackEditedValue HeldValue() const noexcept { return value_; }

 private:
  const void* owner_;
  ObjectRef track_;
  TrackEditedValue value_ = TrackEditedValue::kGain;
};
