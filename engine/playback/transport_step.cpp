// One transport step of a playing engine: render up to the horizon, keep
// the recording state current, commit recorded material at a limited rate,
// retire ended record spans and finished players, and notice the end.

#include "engine/playback/playback_engine.h"

namespace {

constexpr std::int64_t kCommitIntervalUs = 100000;
// A commit this long after the previous one waits for the exclusive lock.
constexpr std::int64_t kCommitWaitAfterUs = 300000;
// A clock this far behind the step's time after the lock wait has jumped
// back (a restarted stream): the players' output belongs to the old time.
constexpr std::int64_t kClockJumpUs = 600000;

}  // namespace

void PlaybackEngine::TransportStep() {
  const std::int64_t t0 = Now();
  const std::uint32_t interval = stepInterval_;
  stepInterval_ = kStepIntervalUs;
  const std::int64_t horizon = t0 + interval + renderCore_.Lead();
  renderedUntil_.store(horizon, std::memory_order_release);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    renderCore_.FollowEdits(hold);
    renderCore_.RenderBlock(hold, horizon, &stopRequested_);
    const std::int64_t t = Now();
    if (!renderCore_.RecordSpans().empty()) renderCore_.CaptureMidi(hold);
    const bool wasRecording = renderCore_.IsRecording();
    renderCore_.UpdateRecordingFlag(hold, t);
    if (renderCore_.IsRecording() != wasRecording) TransportStateChanged.Emit();
    const bool committedOrIdle = !renderCore_.HasDataToCommit() || CommitIfDue(hold, t);
    if (committedOrIdle) {
      lastCommitTime_ = t;
      renderCore_.PruneRecordSpans(t);
      renderCore_.ReleaseFinished(hold, t);
    }
    if (renderCore_.recordTargetEnded && RecordTarget() != nullptr) {
      renderCore_.SetRecordTarget(hold, nullptr);
      ApplyRecordCaptureFlag(false);
    }
  }
  if (renderCore_.ActivePlayers().IsEmpty()) {
    SetMidiFast(false);
    playing_ = false;
    TransportStateChanged.Emit();
  }
}

bool PlaybackEngine::CommitIfDue(ProjectLockGuard& hold, std::int64_t t) {
  const std::int64_t elapsed = t - lastCommitTime_;
  if (elapsed <= kCommitIntervalUs) return false;
  ProjectLock::OwnedGuard tried = ProjectLock::Global().TryLockExclusive();
  if (!tried && elapsed <= kCommitWaitAfterUs) return false;
  ProjectLockGuard waited;
  LockToken* exclusive = tried.get();
  if (exclusive == nullptr) {
    const std::uint32_t stamp = ProjectWriteStamp.load(std::memory_order_acquire);
    hold.Release();
    waited.AcquireExclusive();
    exclusive = &waited;
    if (ProjectWriteStamp.load(std::memory_order_acquire) != stamp) renderCore_.FollowEdits(*exclusive);
    if (Now() < t - kClockJumpUs) StopPlayers(*exclusive);
  }
  renderCore_.CommitRecording(*exclusive, t);
  if (!hold.IsHeld()) hold.AcquireShared();
  return true;
}
