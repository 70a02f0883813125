#pragma once
// The bodies the four kinds of player share: the time mapping between own
// positions and engine time, the three starts, scheduling in the due list,
// the loop jump, stopping, withdrawing output and the release.

#include <cstdint>

#include "engine/players/event_player.h"

class CompoundAction;
class DatabaseObject;
class Sequence;
class UndoItem;
struct SourceEvent;

class TimedPlayer : public EventPlayer {
 public:
  TimedPlayer(std::int32_t kind, RenderCore* core) noexcept : EventPlayer(kind, core) {}
  ~TimedPlayer() override;

  void Stop(LockToken& token, std::int64_t time, bool final) override;
  void Release(LockToken& token) override;
  void StopNow(LockToken& token) override;
  void TruncateOutput(std::int64_t time) override;
  std::int64_t ToEngineTime(LockToken& token, std::int64_t position) override;
  std::int64_t ToOwnPosition(LockToken& token, std::int64_t time) override;
  void StartChild(LockToken& token, EventPlayer* parent, const Event* event, std::int64_t time) override;
  void StartCurve(LockToken& token, EventPlayer* parent, Track* track, std::int64_t time) override;
  void PerformDueAction(LockToken& token, DueAction action) override;

  // Starts without a parent at an own position at an engine time.
  void StartTopLevel(LockToken& token, DatabaseObject* object, Track* track, std::int64_t position,
                     std::int64_t time) override;
  // Keeps a started note until its note-off is due (ascending by position,
  // after equal ones).
  void InsertNoteOff(NoteOffRecord* record) noexcept;
  // Appends a recorded action to the take of the current recording pass
  // (performing it); the player owns nothing of it afterwards.
  void AppendRecordedAction(LockToken& token, UndoItem* action);
  // Collects the latest value of a parameter event before the start.
  void ChaseParameterEvent(LockToken& token, const Event& event);

  Sequence* ObjectSequence() const noexcept;
  // Tick-based reference object (for a curve player: the parent's).
  bool ReferenceIsTickBased() const noexcept;

  // The fields every kind keeps besides the interface's.
  std::int64_t eventPosition = 0;
  double stretch = 1.0;
  std::int64_t parentLoopEnd = -1;
  std::int64_t parentLoopEndTime = kNever;
  std::int64_t startTimeLessLatency = 0;
  std::int64_t startPosition = 0;
  std::int64_t sourceOffset = 0;
  std::int64_t offsetMicroseconds = 0;
  std::int64_t loopTime = kNever;
  EventPlayer* successor = nullptr;
  bool loopCaptured = false;
  std::int64_t capturedLoopStart = 0;
  std::int64_t capturedLoopEnd = 0;
  CompoundAction* take = nullptr;
  std::uint32_t takeCounter = 0;
  bool audioTaken = false, newlyPlaced = false, compositeCopyMade = false, recordingActive = false;
  bool insideLoop = false;
  IntrusiveList<ChaseRecord, PlayerRecordTag> chaseList;

 protected:
  // The common part of the three starts (position kNever: from the time).
  void Start(LockToken& token, std::int64_t time, std::int64_t position);
  // The engine times of the event that starts the player (end none for an
  // unbounded player); the loop fields start cleared.
  void PlaceEvent(std::int64_t start, std::int64_t end) noexcept;
  // The part of a start shared with curve players.
  void BeginStart(LockToken& token, std::int64_t time, std::int64_t position);
  // The candidate positions of loop and end (kinds 0 and 3) on top of the
  // chosen action at `a`; returns the (possibly changed) position.
  std::int64_t ChooseLoopOrEnd(LockToken& token, std::int64_t a);
  // Fixes due position and time of the choice; kind 0 ends at the stop
  // time, the others are clamped to the parent's loop.
  void FinishSchedule(LockToken& token, std::int64_t a);
  void ClampToParentLoop(LockToken& token);
  // Re-places the player in the due list by its due time.
  void Reschedule() noexcept;
  void PerformLoopJump(LockToken& token);
  bool IsRealTimeTopLevel() const noexcept;
  void FreeChaseRecords() noexcept;
  void ReturnNoteOffs(IntrusiveList<NoteOffRecord, PlayerRecordTag>& list) noexcept;
  // Called at the end of every stop (sound players bound their ring).
  virtual void OnStopped() {}
  // An arrangement's tempo in force at a position goes to the audio engine
  // (with the start's signature when `withSignature`), at the sample time
  // of an engine time.
  void PostTempoAt(LockToken& token, std::int64_t position, std::int64_t time, bool playing, bool withSignature);
  // Latency of a child or curve player in microseconds from a delay value.
  std::int64_t DelayMicroseconds(const Track& track, int which) const noexcept;
};
