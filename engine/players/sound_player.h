#pragma once
// The player of a sound: a sound event of an arrangement (a child player)
// or a sound played on its own. The render core gives it a ring node at its
// start and keeps that ring fed from the sample cache; the player shapes
// the event's fades as a four-point gain envelope sent to the ring as gain
// ramps, joins its track's route with the ring and gives the ring back
// when it stops. Its positions are the sound's sample frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/refs/object_ref.h"
#include "engine/players/timed_player.h"
#include "engine/streams/locked_ring_buffer.h"
#include "model/curves/curve_segment.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

class SampleBlock;

class SoundPlayer : public TimedPlayer {
 public:
  // Stands for a player without stop time when the stop sample is formed.
  static constexpr std::int64_t kNoStopFrames = 4147200000LL;
  // Envelope segments 1 to 3 fade; 4 is done.
  static constexpr std::uint32_t kEnvelopeDone = 4;

  // Where a channel's feeding last read: the channel (watched, so that a
  // channel that was replaced is never read through a stale block), its
  // block-list change counter then, and the block.
  struct ReadCursor {
    ObjectRef channel;
    std::uint32_t stamp = 0;
    SampleBlock* block = nullptr;
  };

  explicit SoundPlayer(RenderCore* core) noexcept;
  ~SoundPlayer() override;

  void ResetAtStart(LockToken& token) override;
  void ReleaseOutput(LockToken& token) override;
  void ScheduleNext(LockToken& token) override;
  void UpdateEnvelope(std::int64_t position) override;
  void SetRouteNode(LockToken& token, PlayerRoute* route) override;
  void PerformDueAction(LockToken& token, DueAction action) override;
  // The device sample time of an engine time of this player.
  std::int64_t SampleTimeOf(std::int64_t time) const noexcept;

  // The ring node that carries the sound's samples (none without audio).
  LockedRingBuffer* RingNode() const noexcept { return ring_.get(); }
  void SetRingNode(std::unique_ptr<LockedRingBuffer> ring) noexcept { ring_ = std::move(ring); }
  Sound* PlayedSound() const noexcept { return dynamic_cast<Sound*>(static_cast<DatabaseObject*>(object.Get())); }
  // The sound event that started the player, none for a top-level player.
  const SoundEvent* ParentSoundEvent() const noexcept {
    return parentEvent != nullptr && parentEvent->IsSound() ? static_cast<const SoundEvent*>(parentEvent) : nullptr;
  }
  // True when the envelope shapes the output (a sound event on a track
  // that is not in bounce mode).
  bool HasEnvelope() const noexcept {
    const SoundEvent* event = ParentSoundEvent();
    if (event == nullptr) return false;
    const auto* onTrack = dynamic_cast<const Track*>(event->GetTrack());
    return onTrack == nullptr || !onTrack->bounceEnabled;
  }

  std::int64_t sourceOffsetSamples = 0;
  std::int64_t capturedFrames = 0;
  std::int64_t fedFrames = 0;
  // The ring's first frame and staged end (stream frames).
  std::int64_t ringStart = 0;
  std::int64_t ringEnd = kNoStopFrames;
  bool directOutput = false;
  std::vector<std::unique_ptr<ReadCursor>> cursors;

  // The envelope: its four points, the segment being stepped and its index.
  PointEvent envelopePoints[4] = {};
  CurveSegment envelope;
  std::uint32_t envelopeSegment = kEnvelopeDone;

 protected:
  void OnStopped() override;

 private:
  // Sets the segment between points index and index + 1 (1-based) and
  // evaluates it at a; false when it has nothing left.
  bool SetEnvelopeSegment(std::uint32_t index, std::int64_t a);
  void SendEnvelopeStep(LockToken& token);

  std::unique_ptr<LockedRingBuffer> ring_;
};
