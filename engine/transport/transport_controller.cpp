// The transport controller's requests: selecting, playing and stopping an
// object, the request watcher that finishes them, the play position with
// its relocation after a move or a released hold, and the start with the
// metronome's roll-back.

#include "engine/transport/transport_controller.h"

#include <algorithm>

#include "actions/edit_action.h"
#include "engine/play_timeline.h"
#include "engine/playback/playback_engine.h"
#include "engine/playback/played_objects.h"
#include "engine/settings/metronome_settings.h"
#include "engine/transport/transport_host.h"
#include "engine/transport/transport_view.h"
#include "model/arrangement/arrangement.h"
#include "model/timeline/grid.h"
#include "model/timeline/tempo_map.h"

namespace {

// The beat's grid code at a position: a plain note value of a whole note
// divided by the signature's denominator.
int BeatGridAt(const Arrangement& arrangement, std::int64_t position) {
  const SignatureEntry* signature = arrangement.GetTempoMap().FindSignature(position);
  const int denominator = signature != nullptr ? signature->denominator : 4;
  // Rounds up to a power of two: denominator 4 stops at i = 2 and gives 0x12, 8 gives 0x13, and 6
  // is treated like 8. The bound of 7 keeps the code at or below 0x17 for denominators beyond 128.
  int i = 0;
  while (i < 7 && (1 << i) < denominator) ++i;
  return 0x10 + i;
}

}  // namespace

// Neither callback listens to a signal yet. ConnectWatcher and SetPosition attach them when there
// is something to wait for.
TransportController::TransportController(TransportHost& host) : host_(host) {
  requestWatcher_.SetPriority(0);
  relocationTimer_.SetPriority(0);
}

// Both callbacks hold a plain pointer to this controller, so they are disconnected and their
// queued deliveries cancelled before the members go.
TransportController::~TransportController() {
  DisconnectWatcher();
  EndRelocation();
}

void TransportController::RequestWatch(void* self) { static_cast<TransportController*>(self)->ProcessRequests(); }

void TransportController::RelocateTick(void* self) { static_cast<TransportController*>(self)->OnRelocateTimer(); }

// Repeated requests may call this freely, since the flag prevents a second connection to the same
// signals. A host without a loader signal leaves the two engine signals as wake-ups.
void TransportController::ConnectWatcher() {
  if (watcherConnected_) return;
  PlaybackEngine& engine = host_.Engine();
  requestWatcher_.ConnectTo(engine.PlayedObjectChanged);
  requestWatcher_.ConnectTo(engine.Rebuilt);
  if (Signal* loaded = host_.LoaderLoaded()) requestWatcher_.ConnectTo(*loaded);
  watcherConnected_ = true;
}

// Clearing the flag lets the next request connect again. The cancel covers a delivery that was
// queued before the disconnect.
void TransportController::DisconnectWatcher() {
  requestWatcher_.DisconnectFromAll();
  requestWatcher_.CancelPending();
  watcherConnected_ = false;
}

void TransportController::SelectPlayTarget(LockToken& token, DatabaseObject* object) {
  if (!PlaysAlone(object)) return;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  PlaybackEngine& engine = host_.Engine();
  // Selecting the object that is already played deselects it: the engine is then asked for no
  // object.
  DatabaseObject* selected = object == engine.PlayedObject() ? nullptr : object;
  // A sound or a deselection is stored as null, which ProcessRequests takes as "unload the
  // project's plug-ins" and completes without waiting for the engine's switch.
  requestObject_.Set(selected != nullptr && selected->GetType() == ObjectType::Arrangement ? selected : nullptr);
  bounceTrack_.Set(nullptr);
  selectPending_ = true;
  playPending_ = false;
  bouncePending_ = false;
  // The watcher listens before the engine is asked: the engine thread may
  // switch at once, and a switch nobody heard would leave the select (and
  // the loading of the project's plug-ins) waiting for good.
  ConnectWatcher();
  engine.PostStop();
  engine.PostPlayedObject(selected);
}

void TransportController::ToggleRecordTarget(DatabaseObject* object) {
  if (object == nullptr) return;
  PlaybackEngine& engine = host_.Engine();
  engine.PostRecordTarget(engine.RecordTarget() == object ? nullptr : object);
}

void TransportController::ToggleMetronomeObject(DatabaseObject* object) {
  if (!PlaysAlone(object)) return;
  PlaybackEngine& engine = host_.Engine();
  engine.PostMetronomeObject(engine.Core().MetronomeObject() == object ? nullptr : object);
}

// Handles three cases: an object that does not play is selected and started, one that plays with
// link on is left alone, and one that plays with link off restarts at its stored position.
void TransportController::Play(LockToken& token, Sequence* object, bool preRoll) {
  if (!PlaysAlone(object)) return;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  PlaybackEngine& engine = host_.Engine();
  if (!object->IsPlaying()) {
    const bool arrangement = object->GetType() == ObjectType::Arrangement;
    requestObject_.Set(arrangement ? object : nullptr);
    selectPending_ = true;
    // An arrangement's start is deferred until ProcessRequests sees its plug-ins loaded and the
    // routing settled. A sound needs neither and is started directly below, leaving just the
    // select pending.
    playPending_ = arrangement;
    bouncePending_ = false;
    // Kept in a field because StartFromPosition reads it later, after this call has returned.
    if (arrangement) preRoll_ = preRoll;
    // As in a select, the watcher listens before the engine is asked.
    ConnectWatcher();
    engine.PostStop();
    engine.PostPlayedObject(object);
    // The post gets ProcessRequests going without one of the connected signals, so an arrangement
    // that is already the played object need not wait for a switch.
    if (arrangement)
      requestWatcher_.Post();
    else
      engine.PostPlay(object, object->playPosition.load(std::memory_order_acquire), nullptr, false, 0);
    return;
  }
  if (link) return;
  // Playing with the cursors apart: restart from the edit cursor.
  object->holdPosition.store(true, std::memory_order_release);
  engine.PostStop();
  engine.PostPlay(object, object->playPosition.load(std::memory_order_acquire), nullptr, false, 0);
  // This restart went straight to the engine, so whatever an earlier request still waited for is
  // dropped along with its watcher.
  requestObject_.Set(nullptr);
  selectPending_ = playPending_ = bouncePending_ = false;
  DisconnectWatcher();
}

// Works in two stages: the first call stops a playing object and keeps its stored position, and a
// call on a stopped object rewinds it to 0 and scrolls the view to the start.
void TransportController::Stop(LockToken& token, Sequence* object, TransportView* view) {
  if (object == nullptr) return;
  if (object->IsPlaying()) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    host_.Engine().PostStop();
    playPending_ = false;
    bouncePending_ = false;
    // A pending select outlives the stop, as its plug-ins still have to be loaded or unloaded. The
    // watcher must then stay connected.
    if (!selectPending_) DisconnectWatcher();
    return;
  }
  {
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    // The exchange returns the old position, so listeners hear about a rewind only when the
    // position really changed.
    if (object->playPosition.exchange(0, std::memory_order_acq_rel) != 0) object->PlayPositionChanged.Emit();
  }
  if (view != nullptr && view->VisibleStart() != 0) view->SetTimeRange(0, view->VisibleLength());
}

void TransportController::TogglePlay(LockToken& token, Sequence* object, bool preRoll) {
  if (object == nullptr) return;
  if (object->IsPlaying())
    Stop(token, object, nullptr);
  else
    Play(token, object, preRoll);
}

// Stores the position at once, and for linked playback also schedules a restart there. Moves made
// during a relocation or a hold are stored without scheduling one.
void TransportController::SetPosition(Sequence* object, std::int64_t position) {
  if (object == nullptr) return;
  if (object->playPosition.exchange(position, std::memory_order_acq_rel) != position)
    object->PlayPositionChanged.Emit();
  // A held position restarts playback when the hold ends, not before.
  if (!link || !object->IsPlaying() || relocating_ || positionHeld_) return;
  // Each further move pushes the deadline back: with moves at 1000 and 1300 ms, playback restarts
  // on the first tick from 1800 ms on. A drag thus causes one restart instead of many.
  relocationHoldUntil_ = std::int32_t(host_.Milliseconds() + kRelocationHoldMs);
  if (relocationPending_) return;
  if (Signal* tick = host_.TickSignal()) relocationTimer_.ConnectTo(*tick);
  relocationPending_ = true;
}

// While playing, the position is computed from the timeline rather than read from the stored one.
// The stored position is the answer when the object is stopped or the timeline has no entry for
// the current time.
std::int64_t TransportController::GetPosition(LockToken& token, Sequence* object) {
  if (object == nullptr) return 0;
  if (object->IsPlaying()) {
    PlayTimeline* timeline = object->GetPlayTimeline();
    const PlayTimeline::Sampled sampled = timeline->Sample(host_.Engine().Now());
    if (sampled.found)
      return object->FromMicroseconds(token, object->ToMicroseconds(token, sampled.startPosition) + sampled.elapsed);
  }
  return object->playPosition.load(std::memory_order_acquire);
}

std::int64_t TransportController::GetDisplayPosition(LockToken& token, Sequence* object) {
  if (object == nullptr) return 0;
  if (link && !HoldsPosition()) return GetPosition(token, object);
  return object->playPosition.load(std::memory_order_acquire);
}

// Advances the pending request one step per wake-up: first the select, then the play or bounce
// that depends on it. What cannot finish yet keeps its flag and waits for the next signal.
void TransportController::ProcessRequests() {
  bool bounceStarted = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    std::lock_guard<std::recursive_mutex> hold(lock_);
    PlaybackEngine& engine = host_.Engine();
    DatabaseObject* request = ObjectOf(requestObject_);
    if (selectPending_) {
      // For an arrangement the select completes only once the engine reports it as played. Until
      // then neither branch applies and the request stays pending.
      if (request != nullptr && request == engine.PlayedObject()) {
        host_.LoadProjectOf(request);
        selectPending_ = false;
      } else if (request == nullptr) {
        host_.UnloadProject();
        selectPending_ = false;
      }
      if (!selectPending_ && !playPending_ && !bouncePending_) DisconnectWatcher();
    }
    // Read after the load above, so that a load started there can still hold back the play or
    // bounce.
    const bool settled = !host_.LoaderBusy() && !engine.RoutingChangedFlag();
    if (!selectPending_ && playPending_) {
      if (settled) {
        if (request != nullptr) StartFromPosition(token, request);
        playPending_ = false;
        DisconnectWatcher();
      }
    } else if (!selectPending_ && bouncePending_ && settled) {
      if (request == nullptr) {
        BounceFinished.Emit();
      } else {
        // A bounce that fails to start is reported as finished, like one whose arrangement is
        // gone, so those waiting for the signal are released.
        bounceRunning_ = StartBounce(token, static_cast<Arrangement*>(request),
                                     dynamic_cast<Track*>(bounceTrack_.Get()));
        if (!bounceRunning_) BounceFinished.Emit();
        bounceStarted = bounceRunning_;
      }
      bouncePending_ = false;
      DisconnectWatcher();
    }
  }
  // The render is followed outside the block above, so the project lock and the request lock are
  // not held for its whole duration.
  if (!bounceStarted) return;
  const bool finished = RunBounceProgress();
  bounceRunning_ = false;
  (finished ? BounceFinished : BounceCancelled).Emit();
}

void TransportController::StartFromPosition(LockToken& token, DatabaseObject* object) {
  auto* sequence = dynamic_cast<Sequence*>(object);
  if (sequence == nullptr || !PlaysAlone(object)) return;
  std::int64_t p = sequence->playPosition.load(std::memory_order_acquire);
  const MetronomeSettings& metronome = host_.Metronome();
  auto* arrangement = dynamic_cast<Arrangement*>(object);
  // Rolling back needs a requested pre-roll, the setting, a position after 0 and a tick-based
  // arrangement that the metronome follows. Otherwise playback starts exactly at the stored
  // position.
  if (preRoll_ && metronome.rollBack && p > 0 && object == host_.Engine().Core().MetronomeObject() &&
      sequence->IsTickBased() && arrangement != nullptr) {
    if (metronome.rollBackBars > 0) {
      p = SnapToGrid(sequence, p, 0);
      for (int bar = 0; bar < metronome.rollBackBars; ++bar) p = SnapToGridFloor(sequence, p - 1, 0);
    }
    if (metronome.rollBackBeats > 0 && p > 0) {
      // Beats are counted back from where the bars ended. The signature is looked up just before p
      // because that is the stretch being rolled over.
      const int grid = BeatGridAt(*arrangement, p - 1);
      p = SnapToGrid(sequence, p, grid);
      for (int beat = 0; beat < metronome.rollBackBeats; ++beat) p = SnapToGridFloor(sequence, p - 1, grid);
    }
    p = std::max<std::int64_t>(p, 0);
  }
  // The rolled-back start goes to the engine alone; the stored play position is left as it was.
  host_.Engine().PostPlay(object, p, nullptr, false, 0);
}

void TransportController::EndRelocation() {
  relocationPending_ = false;
  relocating_ = false;
  relocationTimer_.DisconnectFromAll();
  relocationTimer_.CancelPending();
}

// Runs on each tick while a relocation is pending. An early return leaves the timer connected, so
// the next tick tries again.
void TransportController::OnRelocateTimer() {
  if (!link || !relocationPending_ || relocating_) {
    EndRelocation();
    return;
  }
  if (positionHeld_ || std::int32_t(std::int32_t(host_.Milliseconds()) - relocationHoldUntil_) < 0) return;
  // Relocate does nothing without this flag, and SetPosition schedules no new relocation while it
  // is set.
  relocating_ = true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Relocate(token, host_.Engine().Core().PlayedObject());
}

// A pending relocation counts as a hold too, so releasing restarts playback now instead of after
// the waiting time.
void TransportController::ReleasePositionHold(LockToken& token, Sequence* object) {
  if (!HoldsPosition()) return;
  positionHeld_ = false;
  relocating_ = true;
  Relocate(token, object);
}

void TransportController::CancelPositionHold() {
  positionHeld_ = false;
  EndRelocation();
}

// Restarts playback at the stored position if the object is still linked, playing and the engine's
// own. In every other case the relocation just ends, so the display position can follow playback
// again.
void TransportController::Relocate(LockToken& token, DatabaseObject* object) {
  auto* sequence = dynamic_cast<Sequence*>(object);
  if (link && sequence != nullptr && sequence->IsPlaying() && relocating_ && object == host_.Engine().PlayedObject()) {
    sequence->holdPosition.store(true, std::memory_order_release);
    PlaybackEngine& engine = host_.Engine();
    engine.PostStop();
    engine.PostPlay(object, sequence->playPosition.load(std::memory_order_acquire), nullptr, false, 0);
  }
  EndRelocation();
}
