/*
 * Moves players between the pools, the active list and the schedule, and runs their actions in
 * order of time. RenderBlock takes the head of the due list, sets the current time to its due
 * time, performs the action and has the player scheduled again, then feeds the sound players.
 * Note-offs pass from a player's pending list to its sent list, where they can still be withdrawn
 * until ReleaseFinished recycles them. Output itself is left to virtual hooks that the derived
 * core fills in.
 */
#include "engine/playback/render/player_core.h"

#include "core/platform/clock.h"
#include "engine/playback/render/render_core.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

PlayerCore::PlayerCore(EngineClock::MillisecondSource clockSource)
    : AuditionCore(clockSource), noteRandom_(MillisecondTime()) {}

PlayerCore::~PlayerCore() {
  // Idle players belong to the core; active ones were stopped and released
  // by the owner before (StopAllPlayers), so the pools hold them all.
  for (PoolList& pool : pools_)
    while (EventPlayer* player = pool.First()) {
      PoolList::Unlink(player);
      delete player;
    }
  due_.UnlinkAll();
  finished_.UnlinkAll();
  topLevel_.UnlinkAll();
  active_.UnlinkAll();
}

// A pooled player is handed out without being unlinked, so a second call for the same kind before
// the first player starts returns the same one. The cast requires this object to be a RenderCore.
EventPlayer* PlayerCore::CreatePlayer(std::int32_t kind) {
  if (kind < 0 || kind >= EventPlayer::kKinds) return nullptr;
  if (EventPlayer* pooled = pools_[kind].First()) return pooled;
  if (factory_ == nullptr) return nullptr;
  return factory_->NewPlayer(kind, *static_cast<RenderCore*>(this));
}

void PlayerCore::ReleasePlayer(EventPlayer* player) noexcept {
  if (player == nullptr || player->kind < 0 || player->kind >= EventPlayer::kKinds) return;
  pools_[player->kind].PushBack(player);  // leaves the active list or its pool first
}

// The null test keeps a player without an object from matching an unset metronome object and
// restarting the click.
void PlayerCore::StopAndRelease(LockToken& token, EventPlayer* player) {
  player->Stop(token, Now(), true);
  if (player->object.Get() != nullptr && player->object.Get() == metronomeObject_.Get()) RestartClick();
  player->Release(token);
}

void PlayerCore::StopAllPlayers(LockToken& token) {
  AuditionCore::StopAllPlayers(token);
  while (EventPlayer* player = topLevel_.First()) {
    StopAndRelease(token, player);
    // A player that did not leave the list would be met again forever.
    if (topLevel_.First() == player) TopLevelList::Unlink(player);
  }
  while (EventPlayer* player = active_.First()) {
    StopAndRelease(token, player);
    // Same guard as above, by way of the pool: active list and pools share one list hook, so
    // joining the pool takes the player out of active_ and the loop can end.
    if (active_.First() == player) ReleasePlayer(player);
  }
}

// Clears the node in pending and sent records alike, so that a later withdrawal does not reach for
// a device node that has gone. WithdrawNotes then takes the port branch for such a record.
void PlayerCore::ForgetDevice(LockToken& token, StreamBuffer* deviceNode) {
  AuditionCore::ForgetDevice(token, deviceNode);
  for (EventPlayer* p = active_.First(); p != nullptr; p = active_.Next(p))
    for (auto* list : {&p->pendingNoteOffs, &p->sentNoteOffs})
      for (NoteOffRecord* record = list->First(); record != nullptr; record = list->Next(record))
        if (record->deviceNode == deviceNode) record->deviceNode = nullptr;
}

// A player without a Track just withdraws controllers of inactive tracks. Otherwise a silent track
// or a muted parent event mutes it, and the output is cut and the hook called on a change alone,
// so repeated calls do no harm to what is queued.
void PlayerCore::RefreshPlayerMute(LockToken& token, EventPlayer* player) {
  const auto* track = dynamic_cast<const Track*>(player->track.Get());
  if (track == nullptr) {
    WithdrawInactiveTrackControllers(token, *player);
    return;
  }
  const bool muted = track->silent || (player->parentEvent != nullptr && player->parentEvent->IsMuted());
  if (muted == player->muted) return;
  player->muted = muted;
  if (muted) player->TruncateOutput(0);
  OnPlayerMuteChanged(token, *player);
}

void PlayerCore::RefreshTrackStates(LockToken& token) {
  AuditionCore::RefreshTrackStates(token);
  for (EventPlayer* p = active_.First(); p != nullptr; p = active_.Next(p)) {
    // Curve players are left out here because FollowChild handles their mute together with the
    // curve refresh; their route is still refreshed.
    if (p->kind != EventPlayer::kCurvePlayer) RefreshPlayerMute(token, p);
    RefreshPlayerRoute(token, *p);
  }
}

void PlayerCore::StopPlayerTree(LockToken& token, EventPlayer* player) {
  // Children first, each with its own subtree; the scan starts again after
  // each one because stopping changes the due list.
  for (EventPlayer* p = due_.First(); p != nullptr;) {
    if (p->parent == player) {
      StopPlayerTree(token, p);
      p = due_.First();
    } else {
      p = due_.Next(p);
    }
  }
  // StopNow has to take the player off the due list, or the caller's restarted scan would meet it
  // again without end.
  player->StopNow(token);
}

void PlayerCore::OnEventMoved(LockToken& token, const Event* event) {
  // Rescheduling waits until the walk over the active list is over.
  std::vector<EventPlayer*> reschedule;
  for (EventPlayer* p = active_.First(); p != nullptr; p = active_.Next(p)) {
    if (p->parentEvent != event) continue;
    std::int64_t end = EventPlayer::kNever;
    if (p->parent != nullptr && event != nullptr) end = p->parent->ToEngineTime(token, event->position + event->length);
    // An event moved or shortened to before the player's start gives a zero length, not an end
    // that precedes the start.
    if (end < p->eventStartTime) end = p->eventStartTime;
    p->eventEndTime = end;
    // The player stops early by its latency: an end of 5000000 with latency 20000 stops at
    // 4980000. kNever is a marker and must not have the latency taken off.
    const std::int64_t stop = end == EventPlayer::kNever ? EventPlayer::kNever : end - p->latency;
    const bool changed = stop != p->stopTime;
    p->stopTime = stop;
    if (changed && p->state.load(std::memory_order_acquire) == PlayerState::Playing) reschedule.push_back(p);
  }
  for (EventPlayer* p : reschedule) p->ScheduleNext(token);
}

void PlayerCore::ReleaseFinished(LockToken& token, std::int64_t time) {
  while (EventPlayer* player = finished_.First()) {
    // The scan ends at the first player that is too recent, so players behind it wait even if they
    // ended earlier. The record lists below are cut off the same way.
    if (player->eventEndTime >= time) break;
    player->Release(token);
    if (finished_.First() == player) ScheduleList::Unlink(player);
  }
  for (EventPlayer* p = active_.First(); p != nullptr; p = active_.Next(p)) {
    while (NoteOffRecord* record = p->sentNoteOffs.First()) {
      if (record->noteOffTime >= time) break;
      IntrusiveList<NoteOffRecord, PlayerRecordTag>::Unlink(record);
      freeNoteOffs_.Give(record);
    }
    while (SentControllerRecord* record = p->sentControllers.First()) {
      if (record->time >= time) break;
      IntrusiveList<SentControllerRecord, PlayerRecordTag>::Unlink(record);
      freeControllers_.Give(record);
    }
  }
  // One player per pool and call: a pool of 13 is down to 10 after three calls if none join or
  // leave.
  for (PoolList& pool : pools_)
    if (pool.Count() > kPoolKeep) {
      EventPlayer* player = pool.First();
      PoolList::Unlink(player);
      delete player;
    }
}

void PlayerCore::RenderBlock(LockToken& token, std::int64_t horizon, const std::atomic<std::uint8_t>* stopFlag) {
  auto stopped = [stopFlag] { return stopFlag != nullptr && stopFlag->load(std::memory_order_acquire) != 0; };
  while (EventPlayer* player = due_.First()) {
    if (stopped() || player->dueTime > horizon) break;
    // Actions work at their due time, not at the clock's present, so a block rendered ahead keeps
    // exact times. An action due exactly at the horizon still runs.
    currentTime_ = player->dueTime;
    const DueAction action = player->dueAction;
    PerformDueAction(token, *player);
    // Loop and End re-place the player themselves through its stop.
    if (action != DueAction::Loop && action != DueAction::End) {
      player->lastTime = currentTime_;
      player->ScheduleNext(token);
    }
  }
  FeedSoundPlayers(token, stopFlag);
}

void PlayerCore::PerformDueAction(LockToken& token, EventPlayer& player) {
  switch (player.dueAction) {
    case DueAction::None:
      break;
    case DueAction::NoteOff:
      SendDueNoteOffs(token, player);
      break;
    case DueAction::End:
      // Not a final stop, unlike the one in StopAndRelease.
      player.Stop(token, currentTime_, false);
      break;
    default:
      PerformPlayerAction(token, player, player.dueAction);
      break;
  }
}

void PlayerCore::SendDueNoteOffs(LockToken& token, EventPlayer& player) {
  // Pending records are ordered by position; until due, a record's time
  // holds its timing offset.
  while (NoteOffRecord* record = player.pendingNoteOffs.First()) {
    if (record->noteOffPosition > player.duePosition) break;
    // The offset becomes an absolute time here: -300 at a current time of 2000000 gives 1999700.
    // This must happen once, and before sending.
    record->noteOffTime += currentTime_;
    SendPendingNoteOff(token, player, *record);
    IntrusiveList<NoteOffRecord, PlayerRecordTag>::Unlink(record);
    player.sentNoteOffs.PushBack(record);
  }
}

void PlayerCore::FeedSoundPlayersAt(LockToken& token, const std::atomic<std::uint8_t>* stopFlag, std::int64_t now) {
  const std::int64_t startMs = MonotonicMicroseconds() / 1000;
  // nextFeedDue_ is a lower bound, so a pass before it can skip the walk. With no feeding player
  // it rests at the maximum until FeedingDueBy lowers it.
  if (nextFeedDue_ < now) {
    std::int64_t nextDue = std::numeric_limits<std::int64_t>::max();
    for (EventPlayer* p = active_.First(); p != nullptr; p = active_.Next(p)) {
      if (stopFlag != nullptr && stopFlag->load(std::memory_order_acquire) != 0) {
        nextDue = std::numeric_limits<std::int64_t>::min();  // the rest are still to be looked at
        break;
      }
      if (p->kind != EventPlayer::kSoundPlayer || !p->feeding) continue;
      if (p->fedUntil < now) FeedSoundPlayer(token, *p, now);
      // Read after feeding, so that a player just topped up counts with its new fedUntil.
      nextDue = std::min(nextDue, p->fedUntil);
    }
    nextFeedDue_ = nextDue;
  }
  // The load is recorded for skipped passes too, as close to zero milliseconds.
  const std::int64_t endMs = MonotonicMicroseconds() / 1000;
  streamLoad_.Add(endMs - startMs, endMs);
}
