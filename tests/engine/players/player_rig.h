#pragma once
// An offline render core with real players over a small arrangement: every
// track's route mixes its sound players' rings into the master from channel
// 0, and Render performs the due actions a little ahead of each block and
// collects what the master received.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/player_route.h"
#include "engine/players/sound_player.h"
#include "engine/players/timed_player.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/channel_samples.h"

namespace tarvik_test {

// Ticks at 120 quarter notes a minute (0.032768 ticks a microsecond), as
// engine microseconds from the start.
inline std::int64_t RigTickTime(std::int64_t ticks) { return std::int64_t(double(ticks) / 0.032768); }

// Connects a sound player's ring straight to the master node.
class MasterMixRoute : public PlayerRoute {
 public:
  explicit MasterMixRoute(RenderCore& core) : core_(core) {}
  void AttachPlayer(LockToken&, EventPlayer& player) override {
    ++attaches;
    if (LockedRingBuffer* ring = static_cast<SoundPlayer&>(player).RingNode())
      core_.MasterNode()->Connect(ring, 0, ring->Layout(), 0, ring->Layout());
  }
  void DetachPlayer(LockToken&, EventPlayer& player) override {
    ++detaches;
    if (LockedRingBuffer* ring = static_cast<SoundPlayer&>(player).RingNode())
      core_.MasterNode()->Disconnect(ring, core_.GetAudioEngine());
  }
  bool HasOutputs() const noexcept override { return true; }
  int attaches = 0;
  int detaches = 0;

 private:
  RenderCore& core_;
};

// Routes every track to the master and records what the players hand to
// the MIDI output, with the engine time of each call.
class RoutedRenderCore : public RenderCore {
 public:
  struct Sent {
    std::int64_t time;
    std::int64_t value;
    bool operator==(const Sent&) const = default;
  };

  explicit RoutedRenderCore(EngineClock::MillisecondSource clock = nullptr) : RenderCore(clock), route(*this) {}
  PlayerRoute* TrackRouteOf(const Track& track) const override {
    return routed ? const_cast<MasterMixRoute*>(&route) : RenderCore::TrackRouteOf(track);
  }
  SyncOutputs SyncOutputState() const override { return sync; }
  void SendMtcQuarterFrame(LockToken&, EventPlayer&, std::uint8_t byte) override {
    quarterFrames.push_back({CurrentTime(), byte});
  }
  void SendMidiClock(LockToken&, EventPlayer&) override { clocks.push_back({CurrentTime(), 0}); }
  NoteOffRecord* PlayMetronomeBeat(LockToken&, EventPlayer&, std::uint32_t beat) override {
    beats.push_back({CurrentTime(), beat});
    return nullptr;
  }
  void PlayCurveStep(LockToken&, EventPlayer&, std::uint32_t value, std::int64_t rampTime,
                     std::uint32_t rampValue) override {
    curveValues.push_back({CurrentTime(), value});
    ramps.push_back({rampTime, rampValue});
  }
  NoteOffRecord* PlayNote(LockToken&, EventPlayer& player, const NoteEvent& note) override {
    notes.push_back({CurrentTime(), note.note});
    notePlayers.push_back(&player);
    return nullptr;
  }

  MasterMixRoute route;
  bool routed = true;
  SyncOutputs sync;
  std::vector<Sent> quarterFrames, clocks, beats, curveValues, ramps, notes;
  std::vector<const EventPlayer*> notePlayers;
};

// The reference fade of an event: the gain at frame k of an event of
// `length` frames with linear fades in and out (0 outside the event).
inline double ReferenceFadeGain(std::int64_t k, std::int64_t length, std::int64_t fadeIn, std::int64_t fadeOut) {
  if (k < 0 || k >= length) return 0.0;
  if (k < fadeIn) return double(k) / double(fadeIn);
  if (k >= length - fadeOut) return 1.0 - double(k - (length - fadeOut)) / double(fadeOut);
  return 1.0;
}

struct PlayerRigCache {
  SampleBlockCache cache;
};

class PlayerRig : protected PlayerRigCache, public ArrangementTest {
 protected:
  static constexpr std::int32_t kRate = 44100;
  static constexpr std::int32_t kBlock = 256;
  // How far ahead of a block the due actions are performed.
  static constexpr std::int64_t kAheadMicroseconds = 200000;

  PlayerRig() {
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, kRate);
    track = Add(0);
    // The track plays to an audio output, which makes its sound players feed.
    auto* output = MakeObject<DeviceMap>();
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    track->SetDeviceMap(token, output);
    EXPECT_TRUE(core.OpenOffline(token, kRate, kBlock));
  }
  ~PlayerRig() override {
    core.StopAllPlayers(token);
    core.MasterNode()->DisconnectAll(core.GetAudioEngine());
    core.CloseAudio();
  }

  // A sound below the arrangement with the values in each channel (all
  // channels the same length), in the format of `bits`.
  Sound* NewSound(const std::vector<std::vector<std::int16_t>>& channels, std::int32_t bits = 16) {
    auto* sound = new Sound(token);
    const ChannelLayout layout = channels.size() == 1 ? channel_layout::kMono : channel_layout::kStereo;
    sound->SetFormat(token, layout, bits, std::int64_t(channels[0].size()));
    sound->SetSampleRate(token, kRate);
    for (std::size_t c = 0; c < channels.size(); ++c)
      WriteSamples16(token, cache, *sound->GetChannel(std::int32_t(c)), channels[c]);
    sound->AttachChild(token, *arrangement, nullptr);
    return sound;
  }
  // Distinct values 1, 2, 3, ... (times a step).
  static std::vector<std::int16_t> Ramp(std::int64_t frames, std::int16_t step = 1) {
    std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t((i % 127 + 1) * step);
    return values;
  }
  SoundEvent* PlaceSound(std::int64_t position, Sound* sound, std::int64_t offset, std::int64_t frames,
                         Track* on = nullptr) {
    auto* e = CreateEventOf<SoundEvent>();
    e->InitFromSampleLength(position, frames, sound, on != nullptr ? on : track);
    e->sourceOffset = offset;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  // Starts the arrangement at a position now.
  TimedPlayer* PlayArrangement(std::int64_t position = 0) {
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, position, core.Now());
    return player;
  }
  // Renders whole blocks until at least `frames` frames of the master's
  // channel `channel` came out; returns them all.
  std::vector<float> Render(std::int64_t frames, std::int32_t channel = 0) {
    std::vector<float> out;
    while (std::int64_t(out.size()) < frames) {
      core.RenderBlock(token, core.Now() + kAheadMicroseconds, nullptr);
      core.GetAudioEngine()->ProcessCycle(kBlock);
      const AudioBlock* master = core.MasterNode()->OwnBlock();
      const auto* data = reinterpret_cast<const float*>(master->Channel(channel));
      for (std::int32_t i = 0; i < kBlock; ++i) out.push_back(master->silent ? 0.0f : data[i]);
    }
    return out;
  }
  SoundPlayer* FirstSoundPlayer() {
    for (EventPlayer* p = core.ActivePlayers().First(); p != nullptr; p = core.ActivePlayers().Next(p))
      if (p->kind == EventPlayer::kSoundPlayer) return static_cast<SoundPlayer*>(p);
    return nullptr;
  }

  RoutedRenderCore core;
  Track* track = nullptr;
};

}  // namespace tarvik_test
