// The render core's players during playback: start times of play commands,
// running players following edits of what they play, and the players
// started for events that an edit brought under the cursor.

#include <algorithm>
#include <vector>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/player_core.h"

#include "engine/players/player_kind.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"

namespace {

// Play commands start 200 ms after the present, before delay, bar or lead corrections.
constexpr std::int64_t kStartDelayUs = 200000;
// Level, pan and send curves are rendered a little ahead again.
constexpr std::int64_t kFaderRefreshLeadUs = 10000;

// Null without an object or when it is not a Sequence; the edit pass takes that as the sign to
// stop and release the player.
Sequence* SequenceOf(const EventPlayer& player) noexcept { return dynamic_cast<Sequence*>(player.object.Get()); }
Track* TrackOf(const EventPlayer& player) noexcept { return dynamic_cast<Track*>(player.track.Get()); }

bool IsPlaying(const EventPlayer& player) noexcept {
  return player.state.load(std::memory_order_acquire) == PlayerState::Playing;
}

// The player kind of an event's source, or -1 without a playable source.
std::int32_t SourceKind(const Event& event) noexcept { return PlayerKindOf(event.GetSource()); }

}  // namespace

// With bar sync the start moves to the next bar of the running arrangement. Example: t 4300000,
// track delay d 100000 and origin 1000000 put the position at 3400000; with bars of 2 seconds it
// rounds up to 4000000, and the start is 4000000 + 1000000 - 100000 = 4900000. Without a player to
// sync to, t stands.
std::int64_t PlayerCore::StartTime(LockToken& token, DatabaseObject* object, Track* track, bool barSync) {
  const std::int64_t t = Now() + kStartDelayUs;
  if (object == nullptr || object->GetType() == ObjectType::Arrangement || track == nullptr) return t + Lead();
  Arrangement* arrangement = track->GetArrangement();
  if (!barSync || arrangement == nullptr || !arrangement->IsTickBased()) return t;
  const std::int64_t rate = arrangement->EffectiveSampleRate();
  // Samples to microseconds: 4800 samples at 48000 Hz are 100000.
  const std::int64_t d =
      std::int64_t(track->delayValues[engineIndex_][Track::kDelaySoundPath].load(std::memory_order_acquire)) *
      1000000 / rate;
  const std::int64_t e = t + d;
  for (EventPlayer* q = topLevel_.First(); q != nullptr; q = topLevel_.Next(q)) {
    // The player must have begun by e and still be running after it; the first match decides.
    if (q->object.Get() != arrangement || q->origin > e || q->stopTime <= e) continue;
    const std::int64_t bar =
        SnapToGridCeil(arrangement, arrangement->FromMicroseconds(token, e - q->origin), grid_code::kBar);
    std::int64_t start = arrangement->ToMicroseconds(token, bar) + q->origin - d;
    // Sounds start later by the output latency, converted from samples like the delay above.
    if (object->GetType() == ObjectType::Sound && audioEngine_ != nullptr && audioEngine_->OutputDevice() != nullptr)
      start += audioEngine_->OutputLatency() * 1000000 / rate;
    return start;
  }
  return t;
}

// The cursor goes to the first event after a position.
void PlayerCore::PlaceCursorAfter(EventPlayer& p, const Sequence& object, std::int64_t position) noexcept {
  // Events exactly at the position are passed over as already played. Past the last event the
  // cursor is null.
  const Event* event = object.FirstEvent();
  while (event != nullptr && event->position <= position) event = object.NextEvent(event);
  p.eventCursor = event;
}

void PlayerCore::FollowObject(LockToken& token, EditFollow& follow, EventPlayer& p, Sequence& object) {
  if (p.objectChangeCount != object.GetChangeCounter()) {
    p.objectChangeCount = object.GetChangeCounter();
    if (object.GetType() == ObjectType::Arrangement) follow.startUnderCursor = true;
    // The position moves forward only, so a change does not replay events already performed. A
    // player whose origin is still ahead keeps its position.
    if (p.origin <= follow.now) p.lastPosition = std::max(p.lastPosition, p.ToOwnPosition(token, follow.now));
    PlaceCursorAfter(p, object, p.lastPosition);
  }
  // Rescheduled even when the change counter is the same.
  follow.reschedule.push_back(&p);
}

// Works in three steps: follow the top-level players and their direct children, reschedule those
// collected, then start players for events now under the cursor. Rescheduling after the walks
// keeps the lists steady while they are being read.
void PlayerCore::FollowEdits(LockToken& token) {
  EditFollow follow;
  follow.now = Now();
  for (EventPlayer* q = topLevel_.First(); q != nullptr;) {
    // The next one is taken first: q may go.
    EventPlayer* nextTop = topLevel_.Next(q);
    Sequence* object = SequenceOf(*q);
    if (object == nullptr) {
      StopAndRelease(token, q);
      q = nextTop;
      continue;
    }
    if (IsPlaying(*q)) FollowObject(token, follow, *q, *object);
    if (auto* arrangement = dynamic_cast<Arrangement*>(object)) {
      // Tracks are gathered per arrangement, so this must be emptied before its children are
      // walked.
      follow.curveTracks.clear();
      for (EventPlayer* p = active_.First(); p != nullptr;) {
        // Taken first because FollowChild may release p, which moves it to a pool list.
        EventPlayer* nextActive = active_.Next(p);
        if (p->parent == q) FollowChild(token, follow, *p, *arrangement);
        p = nextActive;
      }
      // Tracks that got a parameter get a curve player.
      if (IsPlaying(*q))
        for (Track* track = arrangement->FirstListedTrack(); track != nullptr; track = arrangement->TrackAfter(track)) {
          if (track->GetParameter() == nullptr) continue;
          // A track found here already has its curve player; without the check each pass would add
          // another.
          if (std::find(follow.curveTracks.begin(), follow.curveTracks.end(), track) != follow.curveTracks.end())
            continue;
          if (EventPlayer* curve = CreatePlayer(EventPlayer::kCurvePlayer)) curve->StartCurve(token, q, track, follow.now);
        }
    }
    q = nextTop;
  }
  for (EventPlayer* p : follow.reschedule) p->ScheduleNext(token);
  if (follow.startUnderCursor) StartPlayersUnderCursor(token);
}

void PlayerCore::FollowChild(LockToken& token, EditFollow& follow, EventPlayer& p, Arrangement& arrangement) {
  if (p.kind != EventPlayer::kCurvePlayer) {
    Sequence* object = SequenceOf(p);
    if (object == nullptr) StopAndRelease(token, &p);
    else if (IsPlaying(p)) FollowObject(token, follow, p, *object);
    return;
  }
  Track* track = TrackOf(p);
  // The curve player goes when its track is gone, belongs to another arrangement or has lost its
  // parameter.
  if (track == nullptr || track->GetArrangement() != &arrangement || track->GetParameter() == nullptr) {
    StopAndRelease(token, &p);
    return;
  }
  // Noted before the silent test, so that a silent track still counts as served and does not get a
  // second curve player.
  follow.curveTracks.push_back(track);
  if (track->silent) {
    // The output is cut once, on the change to silent; later passes find p.muted set and just
    // reschedule.
    if (!p.muted) {
      p.muted = true;
      p.TruncateOutput(0);
    }
    if (IsPlaying(p)) follow.reschedule.push_back(&p);
    return;
  }
  bool refresh = p.EndRecorderStroke(token, *track);
  const bool holdChanged = p.HoldChanged(*track);
  if (holdChanged) refresh = true;
  if (!IsPlaying(p)) return;
  const std::uint32_t stamp = track->GetFlattenedCurves(token).stamp;
  // The track is not silent at this point, so a set p.muted means it has just come back, and its
  // value has to be sent again even if the curve is the same.
  if (stamp != p.curveStamp || p.muted) {
    p.muted = false;
    refresh = true;
  }
  if (refresh && p.origin <= follow.now) {
    const auto* parameter = dynamic_cast<const Parameter*>(track->GetParameter());
    // Plug-in, level, pan and send curves go back a little, and a changed
    // hold goes on from there (a held player sent nothing since the value
    // was taken); MIDI curves never repeat what was sent.
    if (parameter != nullptr && !IsMidiParameterKind(parameter->GetKind())) {
      const std::int64_t ahead = p.ToOwnPosition(token, follow.now + kFaderRefreshLeadUs);
      // With now at 5000000 and a lead of 10000, a last position of 5200000 goes back to 5010000,
      // while 4900000 stays unless the hold changed, which puts it at 5010000. The MIDI branch
      // would keep 5200000.
      p.lastPosition = holdChanged ? ahead : std::min(p.lastPosition, ahead);
    } else {
      p.lastPosition = std::max(p.lastPosition, p.ToOwnPosition(token, follow.now));
    }
    p.RefreshCurve(token, p.lastPosition);
  }
  follow.reschedule.push_back(&p);
}

// Looks for sequence and sound events that began before the arrangement's due position and have
// not ended. With position 1000 and length 500, a due position of 1001 to 1499 qualifies; an event
// starting exactly there is left to the normal cursor.
void PlayerCore::StartPlayersUnderCursor(LockToken& token) {
  const std::int64_t now = Now();
  for (EventPlayer* q = topLevel_.First(); q != nullptr; q = topLevel_.Next(q)) {
    auto* arrangement = dynamic_cast<Arrangement*>(q->object.Get());
    if (arrangement == nullptr || !IsPlaying(*q)) continue;
    for (Event* event = arrangement->FirstEvent(); event != nullptr && event->position < q->duePosition;
         event = arrangement->NextEvent(event)) {
      if (!event->IsSeq() && !event->IsSound()) continue;
      if (q->duePosition >= event->position + event->length) continue;
      const std::int32_t sourceKind = SourceKind(*event);
      if (sourceKind < 0 || sourceKind == EventPlayer::kCurvePlayer) continue;
      bool playing = false;
      // Parent and event must both match, so that an event already playing under this arrangement
      // is not started twice.
      for (EventPlayer* p = active_.First(); p != nullptr && !playing; p = active_.Next(p))
        playing = p->parent == q && p->parentEvent == event;
      if (playing) continue;
      const std::int32_t kind = event->IsSound() ? EventPlayer::kSoundPlayer : sourceKind;
      EventPlayer* child = CreatePlayer(kind);
      if (child == nullptr) continue;
      // An event under the cursor usually began in the past, so the child starts now, and not
      // before its parent's own start time.
      const std::int64_t start = std::max({now, q->ToEngineTime(token, event->position), q->startTime});
      child->StartChild(token, q, event, start);
    }
  }
}
