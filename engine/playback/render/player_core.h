#pragma once
// The fourth level of the render core: the players. It keeps the idle
// players in one pool per kind, the active players, the due list (ordered
// by due time), the finished list and the top-level players, renders the
// due actions block by block and makes running players follow edits.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/playback/render/audition_core.h"
#include "engine/players/event_player.h"
#include "engine/playback/render/stream_load_meter.h"

class Arrangement;
class Sequence;
class Sound;
class Track;
struct Event;

class PlayerCore : public AuditionCore {
 public:
  using PoolList = CountedIntrusiveList<EventPlayer, PlayerPoolTag>;
  using ScheduleList = CountedIntrusiveList<EventPlayer, PlayerScheduleTag>;
  using TopLevelList = CountedIntrusiveList<EventPlayer, PlayerTopLevelTag>;
  // A pool above this many idle players loses one per ReleaseFinished.
  static constexpr std::uint32_t kPoolKeep = 10;

  explicit PlayerCore(EngineClock::MillisecondSource clockSource = nullptr);
  ~PlayerCore() override;

  void StopAllPlayers(LockToken& token) override;
  void ForgetDevice(LockToken& token, StreamBuffer* deviceNode) override;
  void RefreshTrackStates(LockToken& token) override;

  // The player factory: a pooled player of kind 0..3 (it stays in its pool
  // until it starts) or a new one; null for any other kind or without a
  // factory.
  EventPlayer* CreatePlayer(std::int32_t kind);
  // A player of kind 0..3 leaves whatever list holds it and joins its pool.
  void ReleasePlayer(EventPlayer* player) noexcept;
  void SetPlayerFactory(EventPlayerFactory* factory) noexcept { factory_ = factory; }

  // The engine time at which a play command starts its player.
  std::int64_t StartTime(LockToken& token, DatabaseObject* object, Track* track, bool barSync);

  // Performs the due actions up to the horizon (engine time), then feeds the
  // sound players; ends early as soon as the stop flag reads non-zero.
  void RenderBlock(LockToken& token, std::int64_t horizon, const std::atomic<std::uint8_t>* stopFlag);
  // Tops up the rings of the sound players that are due for feeding. An
  // offline render that asked for short rings (SetFeedingEveryCycle) calls
  // it before every cycle it runs between two RenderBlock calls.
  void FeedSoundPlayers(LockToken& token, const std::atomic<std::uint8_t>* stopFlag) {
    FeedSoundPlayersAt(token, stopFlag, Now());
  }
  // The same as of another present (engine time): offline, while a cycle
  // reads its block from the rings, the feeding may go on from the block's
  // end.
  void FeedSoundPlayersAt(LockToken& token, const std::atomic<std::uint8_t>* stopFlag, std::int64_t now);
  // Returns finished players and spent records that ended before the time.
  void ReleaseFinished(LockToken& token, std::int64_t time);
  // Running players follow edits of the objects they play.
  void FollowEdits(LockToken& token);
  void StartPlayersUnderCursor(LockToken& token);
  // The mute state of one player (not of curve players).
  void RefreshPlayerMute(LockToken& token, EventPlayer* player);
  // Stops a player and all its descendants.
  void StopPlayerTree(LockToken& token, EventPlayer* player);
  // The end of a sequence or sound event moved.
  void OnEventMoved(LockToken& token, const Event* event);
  // Edits of the model reach the players they concern: a removed source
  // event's players stop and are released; a changed one's follow its mute,
  // gain and pan; the sound players of a sound whose data goes stop finally.
  void StopPlayersOfEvent(LockToken& token, const Event* event);
  void UpdatePlayersOfEvent(LockToken& token, const Event* event);
  void StopPlayersOfSound(LockToken& token, const Sound* sound);

  const PoolList& Pool(std::int32_t kind) const noexcept { return pools_[kind]; }
  const PoolList& ActivePlayers() const noexcept { return active_; }
  PoolList& MutableActivePlayers() noexcept { return active_; }
  ScheduleList& DueList() noexcept { return due_; }
  ScheduleList& FinishedList() noexcept { return finished_; }
  TopLevelList& TopLevelPlayers() noexcept { return topLevel_; }
  std::int64_t CurrentTime() const noexcept { return currentTime_; }
  StreamLoadMeter& StreamLoad() noexcept { return streamLoad_; }
  std::mt19937& NoteRandom() noexcept { return noteRandom_; }

 protected:
  // The due actions whose work lies in the players' outputs: events, curve
  // values, envelope steps, chases, sync messages, metronome beats and
  // loop jumps; at the current time.
  virtual void PerformPlayerAction(LockToken& token, EventPlayer& player, DueAction action) {}
  // A due note-off record goes out on its port or device.
  virtual void SendPendingNoteOff(LockToken& token, EventPlayer& player, NoteOffRecord& record) {}
  // Feeds one sound player's ring node from the sample cache, as of the
  // present `now` (engine time).
  virtual void FeedSoundPlayer(LockToken& token, EventPlayer& player, std::int64_t now) {}
  // The metronome click restarts from its write position (when the
  // stopped player played the metronome object).
  virtual void RestartClick() {}
  // Track states reach what a player holds in the routing graph and the
  // port queues: a sound player's ring leaves or rejoins its route when its
  // mute changed; a top-level player withdraws the controllers it sent for
  // inactive tracks; a player takes up its track's route.
  virtual void OnPlayerMuteChanged(LockToken& token, EventPlayer& player) {}
  virtual void WithdrawInactiveTrackControllers(LockToken& token, EventPlayer& player) {}
  virtual void RefreshPlayerRoute(LockToken& token, EventPlayer& player) {}
  // A sound player starts feeding, due at `time` (its fedUntil).
  void FeedingDueBy(std::int64_t time) noexcept { nextFeedDue_ = std::min(nextFeedDue_, time); }

 private:
  // What one FollowEdits pass collects.
  struct EditFollow {
    std::int64_t now = 0;
    std::vector<EventPlayer*> reschedule;
    std::vector<const Track*> curveTracks;  // of the arrangement being followed
    bool startUnderCursor = false;
  };
  void FollowObject(LockToken& token, EditFollow& follow, EventPlayer& player, Sequence& object);
  void FollowChild(LockToken& token, EditFollow& follow, EventPlayer& player, Arrangement& arrangement);
  static void PlaceCursorAfter(EventPlayer& player, const Sequence& object, std::int64_t position) noexcept;
  // A final stop at the core's time, the click restart when it played the
  // metronome object, and the release.
  void StopAndRelease(LockToken& token, EventPlayer* player);
  // The due action of the player at the head of the due list.
  void PerformDueAction(LockToken& token, EventPlayer& player);
  void SendDueNoteOffs(LockToken& token, EventPlayer& player);

  EventPlayerFactory* factory_ = nullptr;
  std::int64_t currentTime_ = 0;
  PoolList pools_[EventPlayer::kKinds];
  PoolList active_;
  ScheduleList due_;
  ScheduleList finished_;
  TopLevelList topLevel_;
  StreamLoadMeter streamLoad_;
  std::mt19937 noteRandom_;
  // The earliest fedUntil of the feeding sound players (no later): before
  // it, a feeding pass finds none due and skips the walk over the players.
  std::int64_t nextFeedDue_ = std::numeric_limits<std::int64_t>::min();
};
