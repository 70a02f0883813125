#pragma once
// The pooled walker of one played object (an arrangement, a sequence or a
// sound) or of one track's automation curve, running ahead of the audio on
// the engine thread. The render core owns every player: it makes them by
// kind through a player factory, keeps idle ones in per-kind pools, and
// performs their due actions in time order.
//
// This is what the render core and the object model use of a player; the
// four kinds implement the operations.

#include <atomic>
#include <cstdint>
#include <limits>

#include "core/lists/intrusive_list.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "engine/players/player_records.h"
#include "engine/players/player_route.h"

class DatabaseObject;
struct Event;
class RenderCore;
class Track;

// What a player does next.
enum class DueAction : std::int32_t {
  None = 0,
  Event = 1,
  NoteOff = 2,
  CurveValue = 3,
  EnvelopeStep = 4,
  Chase = 5,
  MtcQuarterFrame = 6,
  MidiClock = 7,
  MetronomeBeat = 8,
  Loop = 9,
  End = 10,
};

enum class PlayerState : std::uint32_t { Idle = 0, Playing = 1, Stopped = 2 };

struct PlayerPoolTag;      // its kind's pool, or the active players
struct PlayerScheduleTag;  // the due list while playing, the finished list once stopped
struct PlayerTopLevelTag;  // the top-level players

class EventPlayer : public CountedListNode<PlayerPoolTag>,
                    public CountedListNode<PlayerScheduleTag>,
                    public CountedListNode<PlayerTopLevelTag> {
 public:
  static constexpr std::int32_t kArrangementPlayer = 0;
  static constexpr std::int32_t kSequencePlayer = 1;
  static constexpr std::int32_t kCurvePlayer = 2;
  static constexpr std::int32_t kSoundPlayer = 3;
  static constexpr std::int32_t kKinds = 4;
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

  EventPlayer(std::int32_t kind, RenderCore* core) noexcept : kind(kind), core(core) {}
  virtual ~EventPlayer() = default;
  EventPlayer(const EventPlayer&) = delete;
  EventPlayer& operator=(const EventPlayer&) = delete;

  // Kind-specific set-up at a start, and the release of a sound player's
  // audio output.
  virtual void ResetAtStart(LockToken& token) {}
  virtual void ReleaseOutput(LockToken& token) {}
  // Chooses the due action, its position and time, and re-places the
  // player in the due list.
  virtual void ScheduleNext(LockToken& token) = 0;

  // Stops at an engine time: final = false keeps the output scheduled before
  // it, final = true withdraws everything not yet delivered.
  virtual void Stop(LockToken& token, std::int64_t time, bool final) = 0;
  // Gives a stopped player back to its pool.
  virtual void Release(LockToken& token) = 0;
  // A final stop now, then Release.
  virtual void StopNow(LockToken& token) = 0;
  // Withdraws queued output at or after a time (0 = all).
  virtual void TruncateOutput(std::int64_t time) = 0;
  virtual std::int64_t ToEngineTime(LockToken& token, std::int64_t position) = 0;
  virtual std::int64_t ToOwnPosition(LockToken& token, std::int64_t time) = 0;
  // Starts this player for a sequence or sound event of `parent`.
  virtual void StartChild(LockToken& token, EventPlayer* parent, const Event* event, std::int64_t time) = 0;
  // Starts this player (a curve player) for a track of the parent's
  // arrangement.
  virtual void StartCurve(LockToken& token, EventPlayer* parent, Track* track, std::int64_t time) = 0;
  // Starts this player without a parent at a position of the object (on a
  // track, or none) at an engine time.
  virtual void StartTopLevel(LockToken& token, DatabaseObject* object, Track* track, std::int64_t position,
                             std::int64_t time) = 0;
  // Sound players: re-derives the fade envelope from the sound event.
  virtual void UpdateEnvelope(std::int64_t position) {}
  // Curve players: follows the curve again from an own position; and ends
  // the curve recorder's stroke when the recorder had taken over and the
  // track is no longer effectively record-armed (true when it did).
  virtual void RefreshCurve(LockToken& token, std::int64_t position) {}
  virtual bool EndRecorderStroke(LockToken& token, const Track& track) { return false; }
  // Curve players: whether the track's value was taken, given back or held
  // at another value since the player last read it.
  virtual bool HoldChanged(const Track& track) const noexcept { return false; }
  // The route of the player's track (none to leave it): kept by every kind,
  // joined only by a sound player that is not muted.
  virtual void SetRouteNode(LockToken& token, PlayerRoute* route) { routeNode.Set(route); }
  // Performs a due action whose work lies in the player's own output (the
  // render core calls it at the current time).
  virtual void PerformDueAction(LockToken& token, DueAction action) {}

  const std::int32_t kind;
  RenderCore* const core;
  std::atomic<PlayerState> state{PlayerState::Idle};
  IntrusiveList<NoteOffRecord, PlayerRecordTag> pendingNoteOffs;
  IntrusiveList<NoteOffRecord, PlayerRecordTag> sentNoteOffs;
  IntrusiveList<SentControllerRecord, PlayerRecordTag> sentControllers;
  ObjectRef object{true};  // counts the object's playing players
  EventPlayer* parent = nullptr;
  const Event* parentEvent = nullptr;
  ObjectRef track;
  bool muted = false;
  std::int64_t latency = 0;
  std::int64_t startTime = 0;
  std::int64_t eventStartTime = 0;
  std::int64_t eventEndTime = kNever;
  std::int64_t origin = 0;
  std::int64_t stopTime = kNever;
  std::int64_t originSample = 0;
  std::uint32_t objectChangeCount = 0;
  const Event* eventCursor = nullptr;  // the next event to play
  DueAction dueAction = DueAction::None;
  std::int64_t duePosition = kNever;
  std::int64_t dueTime = kNever;
  std::int64_t lastPosition = 0;
  std::int64_t lastTime = 0;
  std::int8_t lastFaderKind = 0;
  std::int64_t timingCarry = 0;  // of the notes' random timing
  // Curve players: the track's flattened-curve stamp they play.
  std::uint32_t curveStamp = 0;
  ObjectRef routeNode;
  // Sound players: fed while the flag is on, up to the engine time; the
  // ring node's gain and pan, which the audio thread reads.
  bool feeding = false;
  std::int64_t fedUntil = 0;
  std::atomic<float> gain{1.0f};
  std::atomic<float> pan{0.5f};
};

// Makes the players of each kind for a render core.
class EventPlayerFactory {
 public:
  virtual ~EventPlayerFactory() = default;
  // A new player of kind 0..3 for `core`.
  virtual EventPlayer* NewPlayer(std::int32_t kind, RenderCore& core) = 0;
};
