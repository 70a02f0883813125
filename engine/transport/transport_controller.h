#pragma once
// The GUI thread's face of the transport: it chooses the played object,
// starts playing (with the metronome's roll-back), stops, follows and
// moves the play position, relocates a playing object after the user moved
// its position, and runs bounce requests. It talks to the engine only
// through engine commands; selecting an object finishes asynchronously in
// the request watcher once the engine switched objects, the plug-ins are
// loaded and the routing is settled.
//
// GUI thread only; the lock guards the request fields against re-entrant
// calls from signal deliveries.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"

class Arrangement;
class DatabaseObject;
class EditAction;
class Sequence;
class TransportHost;
class TransportView;
class Track;

class TransportController {
 public:
  // A relocation waits this long after the last move of the position.
  static constexpr std::int64_t kRelocationHoldMs = 500;

  explicit TransportController(TransportHost& host);
  ~TransportController();
  TransportController(const TransportController&) = delete;
  TransportController& operator=(const TransportController&) = delete;

  // Requests (arrangements and sounds).
  void SelectPlayTarget(LockToken& token, DatabaseObject* object);
  void Play(LockToken& token, Sequence* object, bool preRoll);
  void Stop(LockToken& token, Sequence* object, TransportView* view);
  // Play when the object does not play, else Stop: what a Play button does.
  void TogglePlay(LockToken& token, Sequence* object, bool preRoll);
  void RequestBounce(LockToken& token, Arrangement* arrangement, Track* track, bool punchRange);
  // The record and metronome switches of an object: the engine is asked to
  // record into it (to click for it), or to stop when it already does. The
  // metronome follows arrangements and sounds only.
  void ToggleRecordTarget(DatabaseObject* object);
  void ToggleMetronomeObject(DatabaseObject* object);

  // Positions.
  void SetPosition(Sequence* object, std::int64_t position);
  std::int64_t GetPosition(LockToken& token, Sequence* object);
  std::int64_t GetDisplayPosition(LockToken& token, Sequence* object);
  // The position hold: while a surface or a drag holds the edit cursor of
  // linked playback, the display position is the stored one. Releasing it
  // restarts linked playback of the engine's object at that position.
  void HoldPosition() noexcept { positionHeld_ = true; }
  bool HoldsPosition() const noexcept { return positionHeld_ || relocationPending_; }
  void ReleasePositionHold(LockToken& token, Sequence* object);
  // Abandons a hold without restarting: the hold and a pending relocation
  // are dropped and playback goes on from where it was (a cancelled drag).
  void CancelPositionHold();

  // The request watcher, the relocation timer and what they start.
  void ProcessRequests();
  void OnRelocateTimer();
  void Relocate(LockToken& token, DatabaseObject* object);
  void StartFromPosition(LockToken& token, DatabaseObject* object);
  bool StartBounce(LockToken& token, Arrangement* arrangement, Track* track);
  std::unique_ptr<EditAction> MakeBounceEvent(LockToken& token, Track* track);
  // Follows the engine's offline render until it ends: false when the user
  // cancelled or the render could not be followed (shown as an error).
  bool RunBounceProgress();

  // Locate, range, marker and cut commands.
  void LocateBackward(LockToken& token, Sequence* object, bool toMarker, TransportView* view);
  void LocateForward(LockToken& token, Sequence* object, bool toMarker, TransportView* view);
  void SetSelectionBoundary(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents,
                            TransportView* view);
  void SetPunchRange(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents,
                     TransportView* view);
  void SetPunchIn(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents, TransportView* view);
  void SetPunchOut(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents, TransportView* view);
  void SetLoopBoundary(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents,
                       TransportView* view);
  // In the object's time, and in the edited object's time.
  std::pair<std::int64_t, std::int64_t> FindEventRange(Sequence* object, std::int64_t position, TransportView* view);
  std::pair<std::int64_t, std::int64_t> FindSelectionRange(Sequence* object, std::int64_t position,
                                                           TransportView* view);
  void AddMarkerAt(LockToken& token, Sequence* object, std::int64_t position);
  void CutSegment(LockToken& token, Sequence* object, std::int32_t option, TransportView* view);

  bool link = true;
  bool SelectPending() const noexcept { return selectPending_; }
  bool PlayPending() const noexcept { return playPending_; }
  bool BouncePending() const noexcept { return bouncePending_; }
  bool RelocationPending() const noexcept { return relocationPending_; }

  Signal BounceFinished;
  Signal BounceCancelled;

 private:
  static void RequestWatch(void* self);
  static void RelocateTick(void* self);
  // Connects the request watcher to the engine's and the loader's signals
  // while a request is pending (when it has no source yet).
  void ConnectWatcher();
  void DisconnectWatcher();
  void EndRelocation();
  // The locate target before or after the position.
  std::int64_t PreviousBoundary(Sequence* object, std::int64_t p, TransportView* view);
  std::int64_t NextBoundary(Sequence* object, std::int64_t p, TransportView* view);
  void ShowPosition(Sequence* object, std::int64_t q, TransportView* view);
  // The range rules of FindEventRange and FindSelectionRange.
  std::pair<std::int64_t, std::int64_t> FindRange(Sequence* object, std::int64_t position, TransportView* view,
                                                  bool inEditedTime);

  TransportHost& host_;
  std::recursive_mutex lock_;
  SignalCallback requestWatcher_{this, &TransportController::RequestWatch};
  ObjectRef requestObject_;
  ObjectRef bounceTrack_;
  bool selectPending_ = false;
  bool playPending_ = false;
  bool preRoll_ = false;
  bool bouncePending_ = false;
  bool bouncePunchRange_ = false;
  bool bounceRunning_ = false;
  bool watcherConnected_ = false;
  bool relocationPending_ = false;
  bool relocating_ = false;
  bool positionHeld_ = false;
  std::int32_t relocationHoldUntil_ = 0;
  SignalCallback relocationTimer_{this, &TransportController::RelocateTick};
};
