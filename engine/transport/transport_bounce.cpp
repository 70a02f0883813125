// Bounce requests: which tracks qualify, the bounce events made for them,
// and following the engine's offline render until it ends, with the GUI
// thread's messages handled all the while.

#include "engine/transport/transport_controller.h"

#include "actions/compound_action.h"
#include "actions/edit_action.h"
#include "actions/events/new_event_action.h"
#include "core/progress_task.h"
#include "engine/playback/playback_engine.h"
#include "engine/transport/transport_host.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/objects/model_settings.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

// Before the render has started it is given this long.
constexpr std::int64_t kRenderStartLimitMs = 30000;
constexpr std::uint32_t kStartPollMs = 10;
constexpr std::uint32_t kProgressPollMs = 50;
// A cancelled render is waited for this long to end.
constexpr std::int64_t kCancelledEndLimitMs = 10000;
constexpr std::uint32_t kCancelledPollMs = 100;

const wchar_t kEngineNotRunning[] = L"The bounce cannot run: the audio engine is not running.";
const wchar_t kRenderNotStarted[] = L"The bounce did not start: the audio engine is busy.";

bool QualifiesForBounce(const Track& track) noexcept {
  return track.IsBounceEnabled() && !track.Properties().realtimeBounce && !track.Properties().bouncePlayback && !track.silent;
}

// The track or its nearest parent with its bounce flag on.
Track* BounceTrackOf(Track* track) noexcept {
  while (track != nullptr && !track->IsBounceEnabled()) track = track->Derived().parent;
  return track;
}

}  // namespace

void TransportController::RequestBounce(LockToken& token, Arrangement* arrangement, Track* track, bool punchRange) {
  if (arrangement == nullptr) return;
  if (track != nullptr) {
    if (track->GetArrangement() != arrangement) return;
    track = BounceTrackOf(track);
    if (track == nullptr || track->Properties().realtimeBounce) return;
  } else {
    bool any = false;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr && !any; t = arrangement->TrackAfter(t))
      any = QualifiesForBounce(*t);
    if (!any) return;
  }
  std::lock_guard<std::recursive_mutex> hold(lock_);
  PlaybackEngine& engine = host_.Engine();
  engine.PostStop();
  engine.PostPlayedObject(arrangement);
  requestObject_.Set(arrangement);
  bounceTrack_.Set(track);
  selectPending_ = true;
  playPending_ = false;
  bouncePending_ = true;
  bouncePunchRange_ = punchRange;
  ConnectWatcher();
  requestWatcher_.Post();
}

bool TransportController::StartBounce(LockToken& token, Arrangement* arrangement, Track* track) {
  if (arrangement == nullptr) return false;
  PlaybackEngine& engine = host_.Engine();
  if (track == nullptr) {
    std::vector<std::unique_ptr<EditAction>> actions;
    bool any = false;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      if (QualifiesForBounce(*t)) {
        any = true;
        if (std::unique_ptr<EditAction> action = MakeBounceEvent(token, t)) actions.push_back(std::move(action));
      }
    if (!any) return false;
    if (!actions.empty()) {
      ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
      CompoundAction* compound = PerformCompoundAction(*arrangement, exclusive);
      if (compound != nullptr) compound->SetName(L"Create new bounce events");
      for (std::unique_ptr<EditAction>& action : actions)
        CompoundAction::PerformAndAppendTo(compound, exclusive, *arrangement, std::move(action));
    }
    engine.PostOfflineRender(nullptr, bouncePunchRange_);
    return true;
  }
  if (track->GetArrangement() != arrangement) return false;
  track = BounceTrackOf(track);
  if (track == nullptr || track->Properties().realtimeBounce) return false;
  if (std::unique_ptr<EditAction> action = MakeBounceEvent(token, track)) {
    action->SetName(L"Create new bounce event");
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    arrangement->PerformAction(exclusive, std::move(action));
  }
  engine.PostOfflineRender(track, bouncePunchRange_);
  return true;
}

std::unique_ptr<EditAction> TransportController::MakeBounceEvent(LockToken& token, Track* track) {
  Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
  if (arrangement == nullptr) return nullptr;
  for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
    if (e->IsSound() && e->GetTrack() == track) return nullptr;
  auto* mapping = dynamic_cast<DeviceMap*>(track->FindDeviceMap());
  if (mapping == nullptr) return nullptr;
  mapping->UpdateCapabilities();
  if (!mapping->HasAudioChannels()) return nullptr;
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  auto* sound = new Sound(exclusive);
  sound->AttachChild(exclusive, *arrangement, nullptr);
  sound->MakeUniqueChildName(exclusive, track->MakeRecordName(), arrangement, nullptr, false);
  const std::int32_t rate = arrangement->GetSampleRate() != 0 ? arrangement->GetSampleRate() : DefaultSampleRate();
  sound->SetSampleRate(exclusive, rate);
  const ChannelLayout layout = mapping->GetInputLayout() != 0 ? mapping->GetInputLayout() : mapping->GetOutputLayout();
  const bool float64 = host_.Engine().Core().preferences.engineSampleFormat == 1;
  sound->SetFormat(exclusive, layout, float64 ? -64 : -32, 0);
  auto* event = CreateEventOf<SoundEvent>();
  event->Init(0, arrangement->GetEndPosition(), 0, sound, track);
  event->flags &= std::uint8_t(~event_flags::kSelected);
  return std::make_unique<NewEventAction>(event, true, false);
}

bool TransportController::RunBounceProgress() {
  PlaybackEngine& engine = host_.Engine();
  ProgressTask& task = host_.BounceTask();
  auto engineRuns = [&engine] { return engine.IsRunning() && !engine.StopRequested(); };
  const std::int64_t started = host_.Milliseconds();
  bool cancelled = false;
  // Until the render has started; a cancel meanwhile counts as one.
  while (engine.OfflineProgress() <= 0.0f) {
    if (!engineRuns()) {
      host_.ShowError(kEngineNotRunning);
      return false;
    }
    if (host_.Milliseconds() - started > kRenderStartLimitMs) {
      engine.CancelOffline();
      host_.ShowError(kRenderNotStarted);
      return false;
    }
    if (host_.PumpMessages(kStartPollMs)) {
      cancelled = true;
      break;
    }
  }
  while (!cancelled && engine.OfflineProgress() < 1.0f) {
    task.SetProgress(engine.OfflineProgress());
    if (!engineRuns()) {
      host_.ShowError(kEngineNotRunning);
      return false;
    }
    cancelled = host_.PumpMessages(kProgressPollMs);
  }
  if (!cancelled) {
    task.SetProgress(1.0);
    return true;
  }
  engine.CancelOffline();
  const std::int64_t cancelledAt = host_.Milliseconds();
  while (engine.OfflineProgress() < 1.0f && engineRuns() &&
         host_.Milliseconds() - cancelledAt <= kCancelledEndLimitMs)
    host_.PumpMessages(kCancelledPollMs);
  return false;
}
