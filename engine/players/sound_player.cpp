/*
 * Turns a sound event's fades into gain ramps for the ring and moves the ring in and out of the
 * mix. UpdateEnvelope picks the segment at a position, ScheduleNext makes its current step due,
 * and PerformDueAction posts that step and advances. The ring is dropped by ResetAtStart, so it
 * has to be set after that call, and ReleaseOutput needs the route reference still in place.
 */
#include "engine/players/sound_player.h"

#include <algorithm>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/engine_time.h"
#include "model/events/fade_envelope.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

// Gains are fractions of 0x80000000: times kFraction that is 1.0, and 0x40000000 gives 0.5.
constexpr std::uint32_t kUnityGain = 0x80000000u;
constexpr std::int64_t kEnvelopeValueStep = 0x200000;
constexpr double kFraction = 1.0 / 2147483648.0;

}  // namespace

SoundPlayer::SoundPlayer(RenderCore* core) noexcept : TimedPlayer(kSoundPlayer, core) {
  for (PointEvent& point : envelopePoints) point.InitInPlace();
  envelope.interpolate = 1;
}

SoundPlayer::~SoundPlayer() { cursors.clear(); }

// The origin falls on originSample: at 48000 Hz, 500000 microseconds after it is originSample +
// 24000.
std::int64_t SoundPlayer::SampleTimeOf(std::int64_t time) const noexcept {
  const std::int32_t rate = core->EngineRate();
  return rate == 0 ? 0 : engine_time::MicrosecondsToFrames(time - origin, rate) + originSample;
}

void SoundPlayer::ResetAtStart(LockToken& token) {
  ring_.reset();
  feeding = false;
  directOutput = false;
  fedFrames = capturedFrames = 0;
  cursors.clear();
  UpdateEnvelope(startPosition);
  // Without an envelope ScheduleNext offers kNever, which is never below the loop end, so
  // ChooseLoopOrEnd could not notice the loop by itself.
  if (const Sequence* sequence = ObjectSequence(); sequence != nullptr && IsRealTimeTopLevel() &&
                                                   sequence->IsLoopEnabled() && startPosition < sequence->GetLoopEnd())
    insideLoop = true;
}

bool SoundPlayer::SetEnvelopeSegment(std::uint32_t index, std::int64_t a) {
  // A hundredth of the shorter fade, at least 1: fades of 4800 and 960 frames give 9.
  envelope.minStep = std::max<std::int64_t>(
      1, std::min(envelopePoints[3].position - envelopePoints[2].position,
                  envelopePoints[1].position - envelopePoints[0].position) /
             100);
  envelope.valueStep = kEnvelopeValueStep;
  envelope.SetFromPoints(&envelopePoints[index - 1], &envelopePoints[index]);
  return envelope.Advance(a);
}

void SoundPlayer::UpdateEnvelope(std::int64_t a) {
  const SoundEvent* event = ParentSoundEvent();
  if (!HasEnvelope()) {
    envelopeSegment = kEnvelopeDone;
    return;
  }
  PlaceFadeEnvelope(envelopePoints, SourceFadeTimes(*event), kUnityGain, *event);
  const std::int64_t p4 = envelopePoints[3].position;
  envelopeSegment = kEnvelopeDone;
  if (a >= p4) return;
  // Takes the last segment that starts at or before a: with points 0, 100, 900 and 1000, 100 gives
  // segment 2 and 950 gives 3.
  std::uint32_t index = 1;
  for (std::uint32_t i = 2; i <= 3; ++i)
    if (envelopePoints[i - 1].position <= a) index = i;
  // An empty segment (a fade of length 0) passes on to the next one.
  while (index <= 3 && !SetEnvelopeSegment(index, std::max(a, envelopePoints[index - 1].position))) ++index;
  // If no segment has anything left, the index has run to 4, which is kEnvelopeDone.
  envelopeSegment = index;
}

void SoundPlayer::ScheduleNext(LockToken& token) {
  dueAction = DueAction::None;
  std::int64_t a = kNever;
  if (envelopeSegment < kEnvelopeDone) {
    a = envelope.stepStart;
    dueAction = DueAction::EnvelopeStep;
  }
  a = ChooseLoopOrEnd(token, a);
  FinishSchedule(token, a);
}

void SoundPlayer::PerformDueAction(LockToken& token, DueAction action) {
  if (action != DueAction::EnvelopeStep) {
    TimedPlayer::PerformDueAction(token, action);
    return;
  }
  // Without a ring nothing is sent, but the envelope still advances so that the schedule moves on.
  if (parentEvent != nullptr && ring_ != nullptr) SendEnvelopeStep(token);
  // The next step, or the next segment.
  const std::int64_t end = envelope.stepEnd;
  if (envelope.Advance(end)) return;
  for (++envelopeSegment; envelopeSegment < kEnvelopeDone; ++envelopeSegment)
    if (SetEnvelopeSegment(envelopeSegment, envelopePoints[envelopeSegment - 1].position)) return;
}

void SoundPlayer::SendEnvelopeStep(LockToken& token) {
  EngineMessage* message = core->MessagePool().Allocate();
  if (message == nullptr) return;
  const std::int64_t now = core->CurrentTime();
  const std::int64_t sample = SampleTimeOf(now);
  const std::int64_t endSample = SampleTimeOf(ToEngineTime(token, envelope.stepEnd));
  message->kind = kMessageGain;
  message->sampleTime = sample;
  message->payload.value = double(envelope.stepStartValue) * kFraction;
  message->ramp = 0;
  message->increment = 0.0;
  // The increment is per sample: 0 to unity over 480 samples adds 1/480 each. A step shorter than
  // one sample jumps to its end value instead.
  if (endSample - sample >= 1) {
    message->ramp = 1;
    message->increment =
        (double(envelope.stepEndValue) - double(envelope.stepStartValue)) * kFraction / double(endSample - sample);
  } else {
    message->payload.value = double(envelope.stepEndValue) * kFraction;
  }
  ring_->Post(message, this);
}

void SoundPlayer::OnStopped() {
  if (ring_ == nullptr) return;
  // Stop sets stopTime before it calls this. A stop before the ring's first frame leaves an empty
  // range, not a negative one.
  ringEnd = std::max(ringStart, SampleTimeOf(stopTime));
  ring_->StagePositions(ringEnd, originSample + fedFrames);
}

void SoundPlayer::ReleaseOutput(LockToken& token) {
  if (ring_ != nullptr) {
    // The ring leaves its mixer before it is retired, so that no mix still refers to it. A second
    // call finds no ring and only clears the cursors.
    if (auto* route = static_cast<PlayerRoute*>(routeNode.Get()); route != nullptr) {
      if (!muted) route->DetachPlayer(token, *this);
    } else if (StreamBuffer* master = core->MasterNode()) {
      master->Disconnect(ring_.get(), core->GetAudioEngine());
    }
    if (MpscQueue* queue = ring_->Queue()) queue->ReleaseAll();
    core->RetireRingNode(std::move(ring_));
  }
  ring_.reset();
  cursors.clear();
}

void SoundPlayer::SetRouteNode(LockToken& token, PlayerRoute* route) {
  auto* old = static_cast<PlayerRoute*>(routeNode.Get());
  if (old == route) return;
  if (old != nullptr) {
    if (!muted && ring_ != nullptr) old->DetachPlayer(token, *this);
    // Messages already timed for the old route are withdrawn before the reference changes.
    if (old->HasOutputs()) core->MessagePool().WithdrawFrom(this, 0, true, true);
  }
  routeNode.Set(route);
  // A route mixes the ring; a player without one (no audio, or nothing to
  // feed) only keeps the reference.
  if (route != nullptr && !muted && PlayedSound() != nullptr && ring_ != nullptr) route->AttachPlayer(token, *this);
}
