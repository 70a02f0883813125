// Sound feeding: a sound player's ring node is kept filled 7/8 of its
// capacity ahead of the present from the sound's sample blocks, one read
// cursor per channel, with spilled blocks of the next four seconds asked
// back ahead of time.

#include <algorithm>
#include <memory>

#include "core/platform/clock.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/engine_time.h"
#include "engine/players/sound_player.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"

namespace {

constexpr std::int64_t kReadBackAheadMicroseconds = 4000000;

// Where channel c's reading continues at sound frame p: the cursor's block
// while the cursor is still about this channel and its block list has not
// changed since, else the channel's first block; blocks that end at or
// before p are passed over.
SampleBlock* ResumeChannel(SoundPlayer::ReadCursor& cursor, SoundChannel& channel, std::int64_t p) {
  SampleBlock* block = cursor.channel.Get() == &channel && cursor.stamp == channel.ChangeCounter() && cursor.block != nullptr
                           ? cursor.block
                           : channel.FirstBlock();
  while (block != nullptr && block->End() <= p) block = channel.NextBlock(block);
  if (cursor.channel.Get() != &channel) cursor.channel.Set(&channel);
  cursor.stamp = channel.ChangeCounter();
  cursor.block = block;
  return block;
}

}  // namespace

bool RenderCore::RecordsOverItsTrack(const EventPlayer& player) const noexcept {
  // A track recording audio into the record target does not hear what it
  // had there before.
  const auto* track = dynamic_cast<const Track*>(player.track.Get());
  if (track == nullptr) return false;
  // A bounce-record track records its chain into its bounce sounds: it
  // does not play them meanwhile, or a render would mix the old bounce into
  // the new one.
  if (track->Properties().bounceRecord && track->IsBounceEnabled()) return true;
  if (engineIndex_ != kRealTime || !track->Derived().recordActive) return false;
  const auto* input = dynamic_cast<const DeviceMap*>(track->GetActiveInputMap());
  return input != nullptr && input->IsAudioInputMap() && !track->Properties().bounceRecord &&
         track->GetArrangement() != nullptr && static_cast<DatabaseObject*>(track->GetArrangement()) == RecordTarget();
}

void RenderCore::FeedSoundPlayer(LockToken& token, EventPlayer& base, std::int64_t now) {
  if (base.kind != EventPlayer::kSoundPlayer || audioEngine_ == nullptr) return;
  auto& player = static_cast<SoundPlayer&>(base);
  LockedRingBuffer* ring = player.RingNode();
  if (ring == nullptr || !player.feeding || ring->CapacityFrames() == 0) return;
  SampleBlockCache* cache = SampleBlockCache::Current();
  const std::int32_t rate = audioEngine_->SampleRate();
  const std::int64_t o = player.originSample;
  const std::int64_t s = player.sourceOffsetSamples;
  const std::int64_t capacity = ring->CapacityFrames();
  const std::int64_t stopSample = player.stopTime != EventPlayer::kNever
                                      ? engine_time::MicrosecondsToFrames(player.stopTime, rate) - o + s
                                      : SoundPlayer::kNoStopFrames;
  const std::int64_t t = now;
  const std::int64_t n = engine_time::MicrosecondsToFrames(t, rate);
  if (o + player.fedFrames < n) {
    // Behind the present: what can no longer play is skipped.
    player.fedFrames = n - o;
    lastUnderrunMs_ = MillisecondTime64();
  }
  player.fedUntil = t + engine_time::FramesToMicroseconds(capacity / 2, rate);
  auto amount = static_cast<std::int32_t>(capacity - capacity / 8 + n - (o + player.fedFrames));
  if (amount <= 0) return;

  const bool reading = (!player.muted || preferences.streamMutedSounds) && !RecordsOverItsTrack(player);
  const bool readBack = reading && engineIndex_ == kRealTime && cache != nullptr;
  // An offline render passes through its sounds once: a saved block it
  // leaves goes back to its file at once, so that the render holds the
  // blocks it is reading rather than filling the cache's budget.
  const bool dropPassed = engineIndex_ != kRealTime;
  // A sound that went away while it played writes silence.
  const Sound* played = player.PlayedSound();
  const std::int32_t channels = played != nullptr ? std::min(played->GetChannelCount(), ring->Channels()) : 0;
  while (player.cursors.size() < std::size_t(channels)) player.cursors.push_back(std::make_unique<SoundPlayer::ReadCursor>());
  const std::int64_t readBackEnd =
      std::min(stopSample, engine_time::MicrosecondsToFrames(player.fedUntil + kReadBackAheadMicroseconds, rate) - o + s);

  while (amount > 0) {
    std::int64_t w = (o + player.fedFrames) % capacity;
    if (w < 0) w += capacity;
    const auto slot = static_cast<std::int32_t>(w);
    const auto chunk = static_cast<std::int32_t>(std::min<std::int64_t>(capacity - w, amount));
    for (std::int32_t c = 0; c < ring->Channels(); ++c) {
      std::int32_t written = 0;
      SoundChannel* channel = c < channels ? played->GetChannel(c) : nullptr;
      if (channel != nullptr) {
        std::int64_t p = player.fedFrames + s;
        SampleBlock* block = ResumeChannel(*player.cursors[std::size_t(c)], *channel, p);
        while (block != nullptr && written < chunk && block->Start() < stopSample) {
          const auto j = static_cast<std::int32_t>(std::min<std::int64_t>(block->End() - p, chunk - written));
          if (block->Residence() == BlockResidence::Empty || !reading) {
            ring->FillSlots(c, slot + written, nullptr, ring->Format(), j);
          } else {
            const auto* data = static_cast<const std::uint8_t*>(block->BeginRead(token));
            ring->FillSlots(c, slot + written, data + std::size_t(p - block->Start()) * std::size_t(block->BytesPerSample()),
                            block->Format(), j);
            block->EndAccess(token, dropPassed && p + j >= block->End());
          }
          written += j;
          p += j;
          if (p >= block->End()) block = channel->NextBlock(block);
        }
        player.cursors[std::size_t(c)]->block = block;
        if (readBack)
          for (SampleBlock* b = block; b != nullptr && b->Start() < readBackEnd; b = channel->NextBlock(b))
            if (b->Residence() == BlockResidence::Stored) cache->QueuePreload(*b);
      }
      if (written < chunk) ring->FillSlots(c, slot + written, nullptr, ring->Format(), chunk - written);
    }
    // Behind the clock by the time this chunk is in (real time moves on
    // while the feed reads).
    if (o + player.fedFrames + chunk < engine_time::MicrosecondsToFrames(Now(), rate)) lastUnderrunMs_ = MillisecondTime64();
    player.fedFrames += chunk;
    ring->StagePositions(player.ringEnd, o + player.fedFrames);
    amount -= chunk;
  }
}
