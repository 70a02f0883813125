/*
 * Sets an arrangement up for an offline bounce of one track, or of all offline bounce tracks when
 * no track is given, and puts it back afterwards. Init fixes the range to render and shortens the
 * sounds that will be written. Prepare saves the punch, bounce and solo settings it may touch and
 * then changes them; Restore writes the saved values back, and does so only after a Prepare.
 * MakeActivateAction collects the rendered tracks into an action.
 */
#include "engine/playback/offline/bounce_render_job.h"

#include <algorithm>

#include "actions/tracks/bounce_track_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

// Holds the arrangement's structure rebuilds back, then rebuilds once.
class BounceRebuildHold {
 public:
  // Keeps references only, so it must end before the lock token and the arrangement do. The
  // rebuild happens in the destructor and therefore also on an early return.
  BounceRebuildHold(LockToken& token, Arrangement& arrangement) : token_(token), arrangement_(arrangement) {
    arrangement_.SetRebuildsSuspended(true);
  }
  ~BounceRebuildHold() {
    arrangement_.SetRebuildsSuspended(false);
    arrangement_.RebuildTrackStructure(token_);
  }

 private:
  LockToken& token_;
  Arrangement& arrangement_;
};

// Visits every sound event the render writes into: those on the track, or
// those on every offline bounce track without one.
template <class Visit>
void ForEachBounceSoundEvent(Arrangement& arrangement, Track* only, Visit visit) {
  for (Track* t = arrangement.FirstTrack(); t != nullptr; t = arrangement.NextTrack(t)) {
    // A track given by the caller is taken without looking at its bounce settings; the check
    // applies only when all tracks are searched.
    if (only != nullptr ? t != only : !IsOfflineBounceTrack(*t)) continue;
    for (Event* e = t->events.First(); e != nullptr; e = t->events.Next(e))
      if (e->IsSound()) visit(*static_cast<SoundEvent*>(e));
  }
}

}  // namespace

bool IsOfflineBounceTrack(const Track& track) noexcept {
  const TrackProperties& p = track.Properties();
  return track.IsBounceEnabled() && !p.realtimeBounce && !p.bouncePlayback && !track.silent;
}

Arrangement* BounceRenderJob::GetArrangement() const noexcept {
  return dynamic_cast<Arrangement*>(arrangement_.Get());
}

Track* BounceRenderJob::GetTrack() const noexcept { return dynamic_cast<Track*>(track_.Get()); }

// Null when the job covers the whole arrangement, so callers test the track first.
Track* BounceRenderJob::TopLane() const noexcept { return GetTrack(); }

// The range starts at the punch-in point or at 0 and grows to the latest end among the sound
// events. With punch-in at 1000, a last event ending at 9000 and punch-out at 5000 it runs from
// 1000 to 5000. Without sound events it is empty.
void BounceRenderJob::Init(LockToken& token, Arrangement* arrangement, Track* track, bool usePunchRange) {
  arrangement_.Set(arrangement);
  track_.Set(track);
  usePunchRange_ = usePunchRange;
  rangeStart_ = usePunchRange && arrangement != nullptr && arrangement->IsPunchInEnabled()
                    ? arrangement->GetPunchStart()
                    : 0;
  rangeEnd_ = rangeStart_;
  if (arrangement == nullptr) return;
  ForEachBounceSoundEvent(*arrangement, track, [&](SoundEvent& event) {
    rangeEnd_ = std::max(rangeEnd_, event.End());
    auto* sound = dynamic_cast<Sound*>(event.Source());
    if (sound == nullptr) return;
    // The change keeps the frames below the cut.
    const std::int64_t lastUsed = event.sourceOffset + event.sampleLength;
    // An event with offset 1000 and length 44100 cuts a sound of 96000 frames to 45100. A sound
    // that is already that short keeps its length.
    if (lastUsed >= 0 && lastUsed < sound->GetLength())
      sound->SetFormat(token, sound->GetLayout(), sound->GetBits(), lastUsed);
  });
  if (usePunchRange && arrangement->IsPunchOutEnabled()) rangeEnd_ = std::min(rangeEnd_, arrangement->GetPunchEnd());
}

// The caller owns the action. It stays empty when the job has neither a track nor an arrangement.
std::unique_ptr<ActivateRenderedBounceTrackAction> BounceRenderJob::MakeActivateAction(LockToken& token) const {
  auto action = std::make_unique<ActivateRenderedBounceTrackAction>();
  Arrangement* arrangement = GetArrangement();
  if (Track* track = GetTrack()) {
    action->AddTrack(token, track);
  } else if (arrangement != nullptr) {
    for (Track* t = arrangement->FirstTrack(); t != nullptr; t = arrangement->NextTrack(t))
      if (IsOfflineBounceTrack(*t)) action->AddTrack(token, t);
  }
  return action;
}

void BounceRenderJob::Prepare(LockToken& token) {
  Arrangement* arrangement = GetArrangement();
  if (arrangement == nullptr) return;
  prepared_ = true;
  Track* track = GetTrack();
  // Saved before anything changes, even where the punch switches are left alone; Restore tests
  // usePunchRange_ again and then skips them.
  savedPunchIn_ = arrangement->IsPunchInEnabled();
  savedPunchOut_ = arrangement->IsPunchOutEnabled();
  if (track != nullptr) {
    savedBouncePlayback_ = track->Properties().bouncePlayback;
    savedTrackBounceRecord_ = track->Properties().bounceRecord;
    const TrackProperties& lane = TopLane()->Properties();
    savedSolo_ = lane.solo;
    savedAutomaticSolo_ = lane.automaticSolo;
    savedMute_ = lane.mute;
  }
  // Created ahead of the first change, so the many setters below lead to one rebuild when it goes
  // out of scope.
  BounceRebuildHold hold(token, *arrangement);
  if (!usePunchRange_) {
    arrangement->SetPunchInEnabled(token, false);
    arrangement->SetPunchOutEnabled(token, false);
  }
  if (track == nullptr) {
    savedBounceRecord_.clear();
    for (Track* t = arrangement->FirstTrack(); t != nullptr; t = arrangement->NextTrack(t)) {
      // One entry is stored for every track, rendered or not, because Restore matches entries to
      // tracks by position alone.
      savedBounceRecord_.push_back(t->Properties().bounceRecord ? 1 : 0);
      if (IsOfflineBounceTrack(*t)) t->SetBounceRecord(token, true);
    }
    return;
  }
  track->SetBouncePlayback(token, false);
  track->SetBounceRecord(token, true);
  // Inside a group only the track's own group renders.
  const Track* reached = track;
  while (reached->IsChainChild() && reached->GetChainHost() != nullptr) reached = reached->GetChainHost();
  // The loop above has climbed from chain children to the first track that is not one. Solo is set
  // only if that track's host has a host itself; a track whose host stands at the top is left as
  // it is.
  const Track* host = reached->GetChainHost();
  if (host != nullptr && host->GetChainHost() != nullptr) TopLane()->SetSolo(token, true);
}

void BounceRenderJob::Restore(LockToken& token) {
  Arrangement* arrangement = GetArrangement();
  // Clearing the flag makes a second Restore do nothing, so it cannot overwrite settings changed
  // since the first.
  if (arrangement == nullptr || !prepared_) return;
  prepared_ = false;
  Track* track = GetTrack();
  BounceRebuildHold hold(token, *arrangement);
  if (!usePunchRange_) {
    arrangement->SetPunchInEnabled(token, savedPunchIn_);
    arrangement->SetPunchOutEnabled(token, savedPunchOut_);
  }
  if (track == nullptr) {
    std::size_t n = 0;
    // Walks the tracks in the order Prepare stored them, so that order must not change in between;
    // the size check stops it when the entries run out.
    for (Track* t = arrangement->FirstTrack(); t != nullptr && n < savedBounceRecord_.size();
         t = arrangement->NextTrack(t))
      t->SetBounceRecord(token, savedBounceRecord_[n++] != 0);
    return;
  }
  track->SetBouncePlayback(token, savedBouncePlayback_);
  track->SetBounceRecord(token, savedTrackBounceRecord_);
  Track* lane = TopLane();
  // All three lane states are written back, although Prepare itself sets only solo.
  lane->SetSolo(token, savedSolo_);
  lane->SetAutomaticSolo(token, savedAutomaticSolo_);
  lane->SetMute(token, savedMute_);
}
