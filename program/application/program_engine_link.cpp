/*
 * Translates the controls' requests into transport and engine calls, and engine state into values
 * the controls can show. Requests that name no object go to the engine's played object, looked up
 * at each call; the variants that take an object pass on the caller's. Transport calls that need
 * the project run under a shared hold of its lock, while ReadMeter and the load readings only try
 * for an exclusive one and give up when it is taken. Two signals tell listeners when the engine's
 * objects or the shown project's arrangements change.
 */
#include "program/application/program_engine_link.h"

#include <algorithm>

#include "core/platform/clock.h"
#include "core/project_lock.h"
#include "engine/cycle/audio_engine.h"
#include "engine/meters/level_meter.h"
#include "engine/playback/playback_engine.h"
#include "engine/playback/played_objects.h"
#include "engine/playback/routing/track_route.h"
#include "engine/streams/stream_buffer.h"
#include "engine/transport/transport_controller.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"

namespace {

// Gives null both for no object and for an object that is not a sequence, so callers have one case
// to handle.
Sequence* AsSequence(DatabaseObject* object) { return dynamic_cast<Sequence*>(object); }

}  // namespace

ProgramEngineLink::ProgramEngineLink(PlaybackEngine& engine, TransportController& transport)
    : engine_(engine), transport_(transport) {
  // Three engine signals feed one, so a listener hears that some object changed and has to ask
  // again which.
  objectsChanged_.ConnectTo(engine_.PlayedObjectChanged);
  objectsChanged_.ConnectTo(engine_.Core().RecordTargetChanged);
  objectsChanged_.ConnectTo(engine_.MetronomeObjectChanged);
}

ProgramEngineLink::~ProgramEngineLink() {
  // The watch is disconnected and its pending call cancelled before the reference is dropped, so
  // that no callback reaches a link already being destroyed.
  shownWatch_.DisconnectFromAll();
  shownWatch_.CancelPending();
  shownProject_.Reset();
}

void ProgramEngineLink::SetShownProject(Project* project) {
  // Setting the same project again neither reconnects nor emits.
  if (project == ShownProject()) return;
  // The reference gets the same callback that FollowShownProject connects to the project's tree,
  // so both lead to the same refresh.
  shownProject_.Set(project, &shownWatch_);
  FollowShownProject();
}

Project* ProgramEngineLink::ShownProject() const noexcept {
  return static_cast<Project*>(static_cast<DatabaseObject*>(shownProject_.Get()));
}

void ProgramEngineLink::OnShownProjectChanged(void* self) {
  static_cast<ProgramEngineLink*>(self)->FollowShownProject();
}

// Runs for a newly set project and again whenever the watch fires. A change in the tree may add or
// remove arrangements, so the connections are dropped and rebuilt from the current tree; without
// the disconnects they would pile up with each change.
void ProgramEngineLink::FollowShownProject() {
  shownWatch_.DisconnectFromAll();
  shownChanged_.DisconnectFromAll();
  if (Project* project = ShownProject()) {
    shownWatch_.ConnectTo(project->SubtreeChanged);
    shownChanged_.ConnectTo(project->SubtreeChanged);
    for (Arrangement* arrangement : ShownArrangements()) shownChanged_.ConnectTo(arrangement->NameChanged);
  }
  // Emitted without a project too, so that listeners can empty their lists.
  shownChanged_.Emit();
}

Sequence* ProgramEngineLink::CurrentObject() { return AsSequence(engine_.Core().PlayedObject()); }
Sequence* ProgramEngineLink::RecordingObject() { return AsSequence(engine_.RecordTarget()); }
Sequence* ProgramEngineLink::MetronomeObject() { return AsSequence(engine_.Core().MetronomeObject()); }

// The guard serves as proof of the lock for the transport. The played object may be null here, and
// is passed on as such.
std::int64_t ProgramEngineLink::PlayPosition() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  return transport_.GetPosition(token, CurrentObject());
}

bool ProgramEngineLink::FollowsPlayCursor() { return transport_.link; }
bool ProgramEngineLink::HoldsPositions() { return transport_.HoldsPosition(); }

void ProgramEngineLink::SetPosition(std::int64_t position) { transport_.SetPosition(CurrentObject(), position); }

void ProgramEngineLink::Stop() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // The transport view is null in the requests on the current object, since they come without one;
  // StopObject and the other object variants pass the caller's view.
  transport_.Stop(token, CurrentObject(), nullptr);
}

void ProgramEngineLink::TogglePlay() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // The flag asks for the metronome's roll-back.
  transport_.TogglePlay(token, CurrentObject(), true);
}

void ProgramEngineLink::MoveToPrevious(bool markerMode) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.LocateBackward(token, CurrentObject(), markerMode, nullptr);
}

void ProgramEngineLink::MoveToNext(bool markerMode) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.LocateForward(token, CurrentObject(), markerMode, nullptr);
}

void ProgramEngineLink::HoldPositions() { transport_.HoldPosition(); }

void ProgramEngineLink::ReleaseEditCursor() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.ReleasePositionHold(token, CurrentObject());
}

void ProgramEngineLink::PostRecordObject(Sequence* object) { engine_.PostRecordTarget(object); }
void ProgramEngineLink::PostMetronomeObject(Sequence* object) { engine_.PostMetronomeObject(object); }

void ProgramEngineLink::AddMarkerAt(std::int64_t position) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.AddMarkerAt(token, CurrentObject(), position);
}

void ProgramEngineLink::SetLoopBoundary(std::int64_t position, bool aroundSelection) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SetLoopBoundary(token, CurrentObject(), position, aroundSelection, nullptr);
}

void ProgramEngineLink::SetPunchIn(std::int64_t position, bool aroundSelection) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SetPunchIn(token, CurrentObject(), position, aroundSelection, nullptr);
}

void ProgramEngineLink::SetPunchOut(std::int64_t position, bool aroundSelection) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SetPunchOut(token, CurrentObject(), position, aroundSelection, nullptr);
}

// Makes the arrangement the play target, or with null switches the current one off. With A
// current, asking for A does nothing, asking for B selects B, and asking for null passes A on,
// which the transport takes as switching it off.
void ProgramEngineLink::SelectPlayTarget(Arrangement* arrangement) {
  Sequence* current = CurrentObject();
  // The transport switches the engine's object off when asked for it again.
  DatabaseObject* asked = arrangement != nullptr ? arrangement : current;
  // Two cases end here: null asked with nothing current, and the arrangement that is current
  // already, which the transport would otherwise switch off.
  if (asked == nullptr || (arrangement != nullptr && arrangement == current)) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SelectPlayTarget(token, asked);
}

void ProgramEngineLink::StopObject(Sequence* object, TransportView* view) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.Stop(token, object, view);
}

void ProgramEngineLink::TogglePlayObject(Sequence* object) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.TogglePlay(token, object, true);
}

// Unlike SelectPlayTarget this passes the object on even when it is the current one, and so
// switches it off: that makes it a toggle.
void ProgramEngineLink::TogglePlayTarget(Sequence* object) {
  if (object == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SelectPlayTarget(token, object);
}

void ProgramEngineLink::SetObjectLoopBoundary(Sequence* object, std::int64_t position, bool fromSelection,
                                              TransportView* view) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SetLoopBoundary(token, object, position, fromSelection, view);
}

void ProgramEngineLink::SetObjectPunchIn(Sequence* object, std::int64_t position, bool fromSelection,
                                         TransportView* view) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SetPunchIn(token, object, position, fromSelection, view);
}

void ProgramEngineLink::SetObjectPunchOut(Sequence* object, std::int64_t position, bool fromSelection,
                                          TransportView* view) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  transport_.SetPunchOut(token, object, position, fromSelection, view);
}

// Walks the project's tree in pre-order with the project as the bound, so arrangements nested at
// any depth are found, in tree order. Without a project the loop does not start and the list is
// empty.
std::vector<Arrangement*> ProgramEngineLink::ShownArrangements() {
  std::vector<Arrangement*> arrangements;
  Project* project = ShownProject();
  for (DatabaseObject* o = project; o != nullptr; o = DatabaseObject::NextInPreOrder(project, o))
    if (o->GetType() == ObjectType::Arrangement) arrangements.push_back(static_cast<Arrangement*>(o));
  return arrangements;
}

// Reads channel after channel until the engine refuses one, keeping the highest peak and counting
// the channels in overload. With peaks 0.2 and 0.7 and an overload on the second only, the result
// is peak 0.7 and one clip. The outputs are written only on success, so after false the caller
// still has its earlier values.
bool ProgramEngineLink::ReadMeter(const Track& track, float& peak, int& clips) {
  // The surfaces ask from their own timers: the track is read only while no
  // other thread works on the project.
  const ProjectLock::OwnedGuard hold = ProjectLock::Global().TryLockExclusive();
  if (!hold) return false;
  // Bounds the loop should the engine never refuse a channel.
  constexpr std::int32_t kMostChannels = 256;
  float loudest = 0.0f;
  int clipping = 0;
  std::int32_t c = 0;
  for (; c < kMostChannels; ++c) {
    ChannelMeterReading reading;
    reading.peak = -1.0f;  // stays while the engine cannot be read
    // The channel count is not asked for: the first refused channel marks the end.
    if (!engine_.ReadTrackMeter(track, c, reading)) break;
    if (reading.peak < 0.0f) return false;  // the surface keeps its last values
    loudest = std::max(loudest, reading.peak);
    if (reading.overload > 0.0f) ++clipping;
  }
  // Refused at the first channel, the track has no meter to show, which differs from a meter at
  // zero.
  if (c == 0) return false;
  peak = loudest;
  clips = clipping;
  return true;
}

bool ProgramEngineLink::ReadTrackMeter(const Track& track, std::int32_t channel,
                                       ChannelMeterReading& reading) const noexcept {
  return engine_.ReadTrackMeter(track, channel, reading);
}

void ProgramEngineLink::ResetTrackHolds(const Track& track) noexcept { engine_.ResetTrackHolds(track); }

bool ProgramEngineLink::ReadInputMeter(std::int32_t channel, ChannelMeterReading& reading) const noexcept {
  return engine_.ReadInputMeter(channel, reading);
}

void ProgramEngineLink::ResetChannelHolds(std::int32_t channel) noexcept { engine_.ResetChannelHolds(channel); }

double ProgramEngineLink::ProcessorLoad() {
  // The hold lasts only for this block. If the lock is taken, the block is skipped and the last
  // reading is returned; if there is no audio engine, the load becomes 0.
  if (const ProjectLock::OwnedGuard hold = ProjectLock::Global().TryLockExclusive()) {
    const AudioEngine* audio = engine_.Core().GetAudioEngine();
    lastLoad_ = audio != nullptr ? audio->CpuLoad() : 0.0;
  }
  return lastLoad_;
}

bool ProgramEngineLink::LoadPeak(double& peak, std::uint32_t& timeMs) {
  const ProjectLock::OwnedGuard hold = ProjectLock::Global().TryLockExclusive();
  if (!hold) return false;
  const StreamLoadMeter& load = engine_.Core().StreamLoad();
  // Zero means that no peak is held, and the outputs stay untouched.
  if (load.Held() <= 0.0f) return false;
  peak = load.Held();
  timeMs = std::uint32_t(load.HeldSinceMs());
  return true;
}

// Cut to 32 bits, the count wraps after about 49.7 days. LoadPeak cuts its time the same way, so
// an unsigned difference of the two stays right across the wrap.
std::uint32_t ProgramEngineLink::Milliseconds() { return std::uint32_t(MonotonicMicroseconds() / 1000); }
