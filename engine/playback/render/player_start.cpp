// What the render core does for a player that starts: the top-level list,
// the play timeline, the origin sample, the route, and for a sound player
// the ring node that carries the sound to the graph.

#include <algorithm>

#include "devices/audio/audio_device.h"
#include "engine/cycle/audio_engine.h"
#include "engine/play_timeline.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/engine_time.h"
#include "engine/players/sound_player.h"
#include "model/devices/device_map.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"

namespace {

const DeviceMap* DeviceMapOf(const Track& track) noexcept { return dynamic_cast<const DeviceMap*>(track.GetDeviceMap()); }

// Whether the chain above the player's track takes its audio from an input
// (a source) and sends it to a device (a target).
struct AudioEnds {
  // Either end may stay null. The two ends can come from different tracks of the chain.
  const DeviceMap* source = nullptr;
  const DeviceMap* target = nullptr;
};

// Walks from the track up its chain hosts and lets the nearest track that offers an end supply it,
// stopping once both are found. On each track an audio input map is preferred to the device's own
// input channels. A null track leaves both ends null.
AudioEnds FindAudioEnds(const Track* track) noexcept {
  AudioEnds ends;
  for (const Track* t = track; t != nullptr && (ends.source == nullptr || ends.target == nullptr);
       t = t->GetChainHost()) {
    const DeviceMap* device = DeviceMapOf(*t);
    if (ends.source == nullptr) {
      const auto* input = dynamic_cast<const DeviceMap*>(t->GetActiveInputMap());
      if (input != nullptr && input->IsAudioInputMap()) ends.source = input;
      else if (device != nullptr && device->HasAudioChannels() && device->GetInputLayout() != 0) ends.source = device;
    }
    if (ends.target == nullptr && device != nullptr && device->HasAudioChannels() && device->GetOutputLayout() != 0)
      ends.target = device;
  }
  return ends;
}

}  // namespace

std::int32_t RenderCore::EngineRate() const noexcept {
  return audioEngine_ != nullptr ? audioEngine_->SampleRate() : 0;
}

PlayerRoute* RenderCore::FindPlayerRoute(const Track* track) const {
  for (const Track* t = track; t != nullptr; t = t->GetChainHost())
    if (PlayerRoute* route = TrackRouteOf(*t)) return route;
  return nullptr;
}

// Registers the player and then takes one of two ways out: a sound with channels and an audio end
// goes through SetUpSoundRing, which sets the route itself once the ring exists; any other player
// just gets its route here.
void RenderCore::OnPlayerStarted(LockToken& token, EventPlayer& player) {
  if (player.parent == nullptr) {
    TopLevelPlayers().PushBack(&player);
    // Only the real-time core writes to the play timeline, so an offline render of the same
    // sequence leaves it alone.
    if (engineIndex_ == kRealTime)
      if (auto* sequence = dynamic_cast<Sequence*>(static_cast<DatabaseObject*>(player.object.Get())))
        if (PlayTimeline* timeline = sequence->GetPlayTimeline())
          if (auto* timed = dynamic_cast<TimedPlayer*>(&player)) timeline->Append(player.startTime, timed->startPosition);
    if (player.kind == EventPlayer::kArrangementPlayer && deviceSet_ != nullptr) SendMtcFullFrame(token, player);
  }
  // This has to come before SetUpSoundRing, which stages ring positions and runs the first feed
  // relative to originSample.
  if (audioEngine_ != nullptr)
    player.originSample = engine_time::MicrosecondsToFrames(player.origin, audioEngine_->SampleRate());
  const auto* track = dynamic_cast<const Track*>(player.track.Get());
  PlayerRoute* route = FindPlayerRoute(track);
  if (auto* soundPlayer = dynamic_cast<SoundPlayer*>(&player)) {
    SoundPlayer& sound = *soundPlayer;
    const Sound* played = sound.PlayedSound();
    if (played != nullptr && played->GetChannelCount() > 0 && audioEngine_ != nullptr) {
      const AudioEnds ends = FindAudioEnds(track);
      // A top-level sound without a route can still be heard: it counts as both direct output and
      // feeding, and goes straight to the master. A child player without a route gets a ring only
      // if FindAudioEnds found a suitable end.
      const bool unrouted = route == nullptr && player.parent == nullptr;
      sound.directOutput = ends.source != nullptr ? ends.source->HasAudioChannels() : unrouted;
      sound.feeding = ends.target != nullptr || unrouted;
      if (sound.directOutput || sound.feeding) {
        SetUpSoundRing(token, sound, route);
        return;
      }
    }
  }
  if (route != nullptr) player.SetRouteNode(token, route);
}

// The caller must have checked that the played sound and the audio engine exist; both are
// dereferenced here unchecked. Positions, levels and cursors are set before the first feed, and
// the feed runs before the ring is attached to a route or the master, so a feeding player's ring
// is filled before it is connected.
void RenderCore::SetUpSoundRing(LockToken& token, SoundPlayer& player, PlayerRoute* route) {
  const Sound& sound = *player.PlayedSound();
  const std::int32_t rate = audioEngine_->SampleRate();
  // int8 sounds are carried in int16 rings.
  const std::int32_t format = sound.GetSampleFormat() == kInt8 ? kInt16 : sound.GetSampleFormat();
  player.SetRingNode(AcquireRingNode(sound.GetLayout(), format, SoundRingFrames()));
  LockedRingBuffer& ring = *player.RingNode();
  // The feed reads the sound at fedFrames + sourceOffsetSamples. At 48000 Hz an offset of 500000
  // microseconds gives 24000, so a player that starts at its origin with no latency reads from
  // sound frame 24000.
  player.sourceOffsetSamples = engine_time::MicrosecondsToFrames(player.offsetMicroseconds, rate);
  // Both counts are relative to the origin, not to engine time: at 48000 Hz a start 10 ms after
  // the origin gives 480. They are negative when the start less latency lies before the origin.
  player.fedFrames = player.capturedFrames =
      engine_time::MicrosecondsToFrames(player.startTimeLessLatency - player.origin, rate);
  player.fedUntil = player.startTimeLessLatency;
  FeedingDueBy(player.fedUntil);
  // FeedSoundPlayer makes the cursors again as it needs them, one per channel it reads.
  player.cursors.clear();

  player.ringStart = engine_time::MicrosecondsToFrames(player.startTimeLessLatency, rate);
  // The end never lies before the start, even for a start beyond kNoStopFrames.
  player.ringEnd = std::max(player.ringStart, SoundPlayer::kNoStopFrames);
  ring.SetStartPosition(player.ringStart);
  ring.StagePositions(player.ringEnd, player.originSample + player.fedFrames);
  ring.Configure(SoundRingSettings(rate, audioEngine_->BlockSize()));

  // Full level and centre stand for a sound without a parent event or envelope. Otherwise gain is
  // in hundredths of a decibel, so -600 gives 10^-0.3, about 0.5, and pan runs from -100 to 100,
  // so -100 gives 0, 0 gives 0.5 and 100 gives 1.
  float volume = 1.0f, pan = 0.5f;
  if (const SoundEvent* event = player.ParentSoundEvent(); event != nullptr && player.HasEnvelope()) {
    volume = static_cast<float>(std::pow(10.0, double(event->gain) / 2000.0));
    pan = float(event->pan) / 200.0f + 0.5f;
  }
  ring.SetBaseVolume(volume);
  ring.SetBasePan(pan);
  player.gain.store(volume, std::memory_order_relaxed);
  player.pan.store(pan, std::memory_order_relaxed);

  // The feed reads sample blocks and may queue preloads, so the cache's mutex is held around it
  // whenever there is a cache.
  if (SampleBlockCache* cache = SampleBlockCache::Current()) {
    SampleCacheLock hold(cache->Mutex());
    FeedSoundPlayer(token, player, Now());
  } else {
    FeedSoundPlayer(token, player, Now());
  }
  if (route != nullptr) {
    player.SetRouteNode(token, route);
    return;
  }
  // A muted player stays off the master here; OnPlayerMuteChanged connects it when it is unmuted.
  if (!player.muted && player.feeding) ConnectToMaster(player);
}

// Connects the ring at the first master channel that the output device has enabled, and does
// nothing when none is enabled or the master, ring, device set or output is missing.
void RenderCore::ConnectToMaster(SoundPlayer& player) {
  StreamBuffer* master = masterNode_.get();
  LockedRingBuffer* ring = player.RingNode();
  if (master == nullptr || ring == nullptr || deviceSet_ == nullptr) return;
  const AudioDevice* output = audioEngine_ != nullptr ? audioEngine_->OutputDevice() : nullptr;
  if (output == nullptr) return;
  for (std::int32_t i = 0; i < master->Channels(); ++i) {
    if (!output->outputMask.Test(i)) continue;
    // Channels that would run past the master's last one are cut: a stereo ring at channel 3 of a
    // 4-channel master connects min(2, 1) = 1 channel. The count goes in from bit 24 up, so 2
    // channels give 0x02000000.
    const std::int32_t count = std::min(ring->Channels(), master->Channels() - i);
    master->Connect(ring, i, ChannelLayout(count) << 24, 0, ring->Layout());
    return;
  }
}

// Muting moves only the connection: the ring stays with the player, so unmuting can attach the
// same ring again. Players without a ring need nothing here.
void RenderCore::OnPlayerMuteChanged(LockToken& token, EventPlayer& player) {
  auto* soundPlayer = dynamic_cast<SoundPlayer*>(&player);
  if (soundPlayer == nullptr) return;
  SoundPlayer& sound = *soundPlayer;
  if (auto* route = static_cast<PlayerRoute*>(sound.routeNode.Get())) {
    if (sound.RingNode() == nullptr) return;
    if (sound.muted) route->DetachPlayer(token, sound);
    else route->AttachPlayer(token, sound);
    return;
  }
  // A player that plays straight to the master leaves it while muted.
  if (sound.RingNode() == nullptr || sound.parent != nullptr || !sound.feeding || masterNode_ == nullptr) return;
  if (sound.muted) masterNode_->Disconnect(sound.RingNode(), audioEngine_.get());
  else ConnectToMaster(sound);
}

// An unchanged route is left as it is. A sound leaving the master is disconnected before its route
// is set, so that its ring does not feed both.
void RenderCore::RefreshPlayerRoute(LockToken& token, EventPlayer& player) {
  PlayerRoute* route = FindPlayerRoute(dynamic_cast<const Track*>(player.track.Get()));
  if (route == player.routeNode.Get()) return;
  // A sound that played straight to the master moves into the route.
  if (auto* sound = dynamic_cast<SoundPlayer*>(&player);
      sound != nullptr && player.routeNode.Get() == nullptr && route != nullptr && masterNode_ != nullptr)
    if (LockedRingBuffer* ring = sound->RingNode()) masterNode_->Disconnect(ring, audioEngine_.get());
  player.SetRouteNode(token, route);
}
