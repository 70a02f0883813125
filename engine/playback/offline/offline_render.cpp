// The offline render: bounce tracks of the played arrangement rendered into
// their bounce sounds through a second render core, faster than real time,
// in chunks of half a second, with short breaks of the project lock so that
// the other threads can read the model meanwhile.

#include <algorithm>
#include <memory>

#include "actions/tracks/bounce_track_actions.h"
#include "core/platform/thread_services.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/offline/bounce_render_job.h"
#include "engine/playback/offline/library_instance_reset.h"
#include "engine/playback/playback_engine.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/players/engine_time.h"
#include "engine/players/event_player.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

constexpr std::int64_t kChunkMicroseconds = 500000;
constexpr std::int64_t kBreakEveryMs = 200;
constexpr std::uint32_t kBreakMs = 10;
constexpr std::int32_t kFallbackBlock = 128;

std::int64_t StreamMicroseconds(const AudioEngine& engine) {
  return engine.StreamPosition() * 1000000 / engine.SampleRate();
}

// The first microsecond at or after the stream position.
std::int64_t StreamMicrosecondsRoundedUp(const AudioEngine& engine) {
  const std::int64_t scaled = engine.StreamPosition() * 1000000;
  return (scaled + engine.SampleRate() - 1) / engine.SampleRate();
}

bool QualifiesFor(const Track* track, const Arrangement& arrangement) {
  return track == nullptr || (IsOfflineBounceTrack(*track) && track->GetArrangement() == &arrangement);
}

}  // namespace

void PlaybackEngine::RenderOffline(EngineCommand& command) {
  // Without a reset of its own the render resets the instance library's plug-ins.
  LibraryInstanceReset libraryReset;
  OfflineInstanceReset& reset = offlineReset_ != nullptr ? *offlineReset_ : libraryReset;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  LockToken& token = hold;
  auto* arrangement = dynamic_cast<Arrangement*>(renderCore_.PlayedObject());
  auto* track = dynamic_cast<Track*>(command.target.Get());
  const bool usePunchRange = (command.word & 0xFF) != 0;
  BounceRenderJob job;
  std::unique_ptr<ActivateRenderedBounceTrackAction> activate;
  bool cancelled = true;
  if (arrangement != nullptr && !OfflineCancelled() && QualifiesFor(track, *arrangement)) {
    job.Init(token, arrangement, track, usePunchRange);
    if (job.RangeStart() < job.RangeEnd()) activate = job.MakeActivateAction(token);
  }
  if (activate != nullptr && activate->TrackCount() > 0) {
    StopPlayers(token);
    renderCore_.ClearRouting(token);
    SetProcessPriorityAboveNormal(false);
    SetCurrentThreadPriority(ThreadPriority::Normal);

    std::int32_t block = renderCore_.preferences.offlineBufferSize;
    if (block < 1 && renderCore_.DeviceSet() != nullptr) block = renderCore_.DeviceSet()->OutputBufferSize();
    if (block < 1) block = kFallbackBlock;

    auto offline = std::make_unique<RenderCore>(clockSource_);
    offline->preferences = renderCore_.preferences;
    offline->SetInstances(renderCore_.Instances());
    offline->SetFeedingEveryCycle(true);  // see RunOfflineRender
    if (offline->OpenOffline(token, arrangement->EffectiveSampleRate(), block)) {
      cancelled = RunOfflineRender(hold, *offline, job, reset, block);
      offline->StopAllPlayers(token);
      reset.MarkAllForReset();
      offline->GetAudioEngine()->ProcessCycle(block);
      reset.ResetAll();
      if (offlineWatch_ != nullptr) offlineWatch_->OnCoreClosing(*offline);
      offline->ClearRouting(token);
    }
    offline.reset();

    job.Restore(token);
    if (!cancelled) arrangement->PerformAction(token, std::move(activate));
    activate.reset();

    SetCurrentThreadPriority(ThreadPriority::AboveNormal);
    if (renderCore_.PlayedObject() != nullptr && renderCore_.GetAudioEngine() != nullptr)
      SetProcessPriorityAboveNormal(true);
    renderCore_.Rebuild(token);
  }
  SetOfflineProgress(1.0f);
  RenderProgress.Emit();
}

bool PlaybackEngine::RunOfflineRender(ProjectLockGuard& hold, RenderCore& offline, BounceRenderJob& job,
                                      OfflineInstanceReset& reset, std::int32_t block) {
  LockToken& token = hold;
  Arrangement& arrangement = *job.GetArrangement();
  AudioEngine& audio = *offline.GetAudioEngine();
  const std::int64_t rate = audio.SampleRate();
  offline.SetObject(token, &arrangement);
  offline.SetRecordTarget(token, &arrangement);
  offline.Rebuild(token);
  offline.PublishTransportInfo(token);
  // The core's recorder captures the bounce-record tracks' output into their
  // bounce sounds as the chunks commit; a watch may attach a capture of its
  // own.
  if (offlineWatch_ != nullptr) offlineWatch_->OnCoreReady(offline);

  // Priming: the plug-ins start from silence, with the render's flags.
  reset.MarkAllForReset();
  audio.ProcessCycle(block);
  reset.ResetAll();
  job.Prepare(token);
  offline.Rebuild(token);
  offline.PublishTransportInfo(token);
  audio.ProcessCycle(block);

  const std::int64_t t0 = StreamMicrosecondsRoundedUp(audio) + offline.Lead();
  EventPlayer* player = offline.CreatePlayer(EventPlayer::kArrangementPlayer);
  if (player == nullptr) return true;
  player->StartTopLevel(token, &arrangement, nullptr, job.RangeStart(), t0);
  const std::int64_t duration =
      arrangement.ToMicroseconds(token, job.RangeEnd()) - arrangement.ToMicroseconds(token, job.RangeStart());
  const std::int64_t end = t0 + duration;
  if (offlineWatch_ != nullptr) offlineWatch_->OnStart(offline, t0, end);

  // With workers the engine thread feeds while they render the branches,
  // as of the end of the block the cycle reads: what it writes lies past
  // that block (a ring holds at least eight), and the feed before the next
  // cycle then finds little left to do.
  static_assert(RoutingCore::kOfflineRingBlocks >= 8, "the feeding during a cycle would reach the block it reads");
  struct Feeding {
    RenderCore& core;
    LockToken& token;
    const std::atomic<std::uint8_t>* cancel;
    std::int32_t block;
  } feeding{offline, token, &offlineCancel_, block};
  audio.SetOfflineSideWork(
      [](void* context) noexcept {
        auto& f = *static_cast<Feeding*>(context);
        const std::int32_t rate = f.core.GetAudioEngine()->SampleRate();
        f.core.FeedSoundPlayersAt(f.token, f.cancel,
                                  engine_time::FramesToMicroseconds(f.core.NowInFrames() + f.block, rate));
      },
      &feeding);
  struct SideWorkEnd {
    AudioEngine& audio;
    ~SideWorkEnd() { audio.SetOfflineSideWork(nullptr, nullptr); }
  } sideWorkEnd{audio};

  std::int64_t rendered = 0;
  std::int64_t done = 0;
  std::int64_t breakAt = SystemMilliseconds() + kBreakEveryMs;
  do {
    if (OfflineCancelled()) return true;
    rendered = std::min(rendered + kChunkMicroseconds, end);
    offline.RenderBlock(token, std::min(offline.Lead() + rendered, end), &offlineCancel_);
    std::int64_t cycles = (rendered - done) * rate / 1000000 / block;
    if (rendered >= end) cycles += 2;
    for (std::int64_t n = 0; n < cycles; ++n) {
      // The rings hold a few blocks: the players are fed before every
      // cycle, the first time by RenderBlock.
      if (n > 0) offline.FeedSoundPlayers(token, &offlineCancel_);
      audio.ProcessCycle(block);
      if (offlineWatch_ != nullptr) offlineWatch_->OnCycle(offline, block);
    }
    done = std::min(StreamMicroseconds(audio), end);
    offline.UpdateRecordingFlag(token, done);
    offline.CommitRecording(token, done);
    const float progress = float(done / 1000) / float(end / 1000);
    if (progress < 1.0f) {
      SetOfflineProgress(progress);
      RenderProgress.Emit();
    }
    if (offlineWatch_ != nullptr) offlineWatch_->OnChunk(cycles, progress);
    if (SystemMilliseconds() >= breakAt) {
      breakAt = SystemMilliseconds() + kBreakEveryMs;
      hold.Release();
      if (!StopRequested()) WaitOnStop(kBreakMs);
      hold.AcquireExclusive();
    }
  } while (done < end);
  return OfflineCancelled();
}
