#pragma once
// One offline render of bounce tracks: which arrangement and which bounce
// track (none for every offline bounce track), the range to render, the
// flags the render changes for its time (saved here, put back by the
// offline render) and the undoable action that switches the rendered
// tracks over to their bounced audio.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class ActivateRenderedBounceTrackAction;
class Arrangement;
class Track;

// Bounce mode on, realtime bouncing off, bounce playback off, and not
// silenced by mute or solo.
bool IsOfflineBounceTrack(const Track& track) noexcept;

class BounceRenderJob {
 public:
  // The references and the range: from the punch-in (with the punch range
  // and punch-in on) or 0 to the end of the last sound event to render
  // into, cut at the punch-out (with the punch range and punch-out on).
  // A sound that its event does not use to its end is shortened to the
  // event's last frame, so that the render replaces the old audio beyond.
  void Init(LockToken& token, Arrangement* arrangement, Track* track, bool usePunchRange);
  // The action for the tracks the render is for; it lists none when there
  // is nothing to render.
  std::unique_ptr<ActivateRenderedBounceTrackAction> MakeActivateAction(LockToken& token) const;
  // Saves the flags, then sets them for the render and rebuilds the
  // arrangement's track structure.
  void Prepare(LockToken& token);
  // Puts the saved flags back and rebuilds the track structure (nothing
  // when the job was not prepared).
  void Restore(LockToken& token);

  Arrangement* GetArrangement() const noexcept;
  Track* GetTrack() const noexcept;
  std::int64_t RangeStart() const noexcept { return rangeStart_; }
  std::int64_t RangeEnd() const noexcept { return rangeEnd_; }

 private:
  // The track's top lane, the track itself when it is no lane.
  Track* TopLane() const noexcept;

  ObjectRef arrangement_;
  ObjectRef track_;
  bool usePunchRange_ = false;
  bool prepared_ = false;
  std::int64_t rangeStart_ = 0;
  std::int64_t rangeEnd_ = 0;
  std::vector<std::uint8_t> savedBounceRecord_;  // every track in list order, without a track
  bool savedPunchIn_ = false;
  bool savedPunchOut_ = false;
  bool savedBouncePlayback_ = false;
  bool savedTrackBounceRecord_ = false;
  bool savedSolo_ = false;
  bool savedAutomaticSolo_ = false;
  bool savedMute_ = false;
};
