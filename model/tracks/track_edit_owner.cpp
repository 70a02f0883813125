/*
 * A track stores one owner pointer for each editable value, and a hold claims the value by writing
 * its control's pointer there. Take and Release reach the pointer through OwnerSlot. They call
 * Announce just when the pointer has changed.
 */
#include "model/tracks/track_edit_owner.h"

#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

const void*& OwnerSlot(Track& track, TrackEditedValue value) noexcept {
  switch (value) {
    case TrackEditedValue::kPan: return track.panEditOwner;
    case TrackEditedValue::kSend: return track.sendEditOwner;
    case TrackEditedValue::kGain: break;
  }
  return track.valueHoldOwner;
}

void Announce(LockToken& token, Track& track, TrackEditedValue value) {
  Arrangement* arrangement = track.GetArrangement();
  if (value == TrackEditedValue::kGain && track.IsParameterTrack() && arrangement != nullptr)
    arrangement->RebuildTrackStructure(token);
  else
    track.Changed.Emit();
}

}  // namespace

const void* EditOwnerOf(const Track& track, TrackEditedValue value) noexcept {
  return OwnerSlot(const_cast<Track&>(track), value);
}

bool TrackEditHold::Take(LockToken& token, Track& track, TrackEditedValue value) {
  Release(token);
  const void*& slot = OwnerSlot(track, value);
  // Refused, the hold stays empty: Release has already dropped the earlier one, and track_ is not
  // set yet.
  if (slot != nullptr && slot != owner_) return false;
  if (slot == nullptr) {
    slot = owner_;
    Announce(token, track, value);
  }
  track_.Set(&track);
  value_ = value;
  return true;
}

void TrackEditHold::Release(LockToken& token) {
  Track* track = HeldTrack();
  // The reference is emptied before Announce, so a listener that asks for HeldTrack during the
  // announcement gets null.
  track_.Reset();
  if (track == nullptr) return;
  const void*& slot = OwnerSlot(*track, value_);
  if (slot != owner_) return;
  slot = nullptr;
  Announce(token, *track, value_);
}

Track* TrackEditHold::HeldTrack() const noexcept { return static_cast<Track*>(track_.Get()); }
