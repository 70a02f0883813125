// The engine thread's side of the command queue: what each command kind
// does. Unless a kind says otherwise it runs under a shared project lock
// held for the whole command.

#include <cmath>

#include "core/platform/clock.h"
#include "devices/audio/audio_device.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/command_values.h"
#include "engine/playback/play_start_preload.h"
#include "engine/playback/playback_engine.h"
#include "engine/playback/played_objects.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"

namespace {

// Anything that is neither an arrangement nor a sound gets the sequence player. The object must
// not be null.
std::int32_t PlayerKindOf(const DatabaseObject* object) noexcept {
  if (object->GetType() == ObjectType::Arrangement) return EventPlayer::kArrangementPlayer;
  if (object->GetType() == ObjectType::Sound) return EventPlayer::kSoundPlayer;
  return EventPlayer::kSequencePlayer;
}

}  // namespace

float PlayGain(std::int32_t hundredthsOfDb) noexcept {
  // The formula would leave about 0.004 at -48 dB, so that value is set to true silence. For
  // comparison, -600 gives about 0.501.
  if (hundredthsOfDb == kSilentGain) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDb / 100.0 / 20.0));
}

std::int32_t IntegerParameterValue(std::int32_t valueCount, std::int32_t minimum, std::uint32_t fraction) noexcept {
  // The divisor is one more than the top fraction, so the result stays below the count: 128 values
  // from 0 give 127 at 0x80000000 and 63 at 0x40000000. The product is formed in 64 bits because
  // it does not fit in 32.
  return static_cast<std::int32_t>(std::uint64_t(std::uint32_t(valueCount)) * fraction / 0x80000001ull) + minimum;
}

std::int64_t PlaybackEngine::SystemMilliseconds() const noexcept {
  // An installed clock source takes the place of the system clock.
  return clockSource_ != nullptr ? clockSource_() : MillisecondTime64();
}

bool PlaybackEngine::WaitOnStop(std::uint32_t milliseconds) {
  if (stopWait_) return stopWait_(milliseconds);
  return Wait(nullptr, milliseconds) != nullptr;
}

void PlaybackEngine::SetMidiFast(bool fast) noexcept {
  if (devices_ != nullptr) devices_->SetInputFast(fast);
}

// An empty result means there is no audio engine, which WaitForQuietAudio takes as quiet.
std::optional<std::int64_t> PlaybackEngine::LastAudioOverloadMs() const {
  const AudioEngine* audio = renderCore_.GetAudioEngine();
  if (audio == nullptr) return std::nullopt;
  return audio->LastOverloadMs();
}

void PlaybackEngine::ExecuteCommand(EngineCommand& command) {
  // These kinds run before the shared project lock below is taken. ApplySettings takes that lock
  // itself, and only for its last step.
  switch (command.kind) {
    case EngineCommandKind::ReopenDevices:
      ReopenDevices(true);
      return;
    case EngineCommandKind::ReleaseAudition:
      renderCore_.ReleaseAuditionNote(command.value);
      return;
    case EngineCommandKind::ApplySettings:
      ExecuteApplySettings();
      return;
    case EngineCommandKind::RenderOffline:
      RenderOffline(command);
      return;
    default:
      break;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  switch (command.kind) {
    case EngineCommandKind::RebuildRouting:
      ExecuteRebuildRouting(token);
      break;
    case EngineCommandKind::ResetMidi:
      ResetMidiOutputs();
      break;
    case EngineCommandKind::SetPlayedObject:
      ExecuteSetPlayedObject(token, command);
      break;
    case EngineCommandKind::SetRecordTarget:
      ApplyRecordTarget(token, ObjectOf(command.object));
      break;
    case EngineCommandKind::SetMetronomeObject: {
      DatabaseObject* object = ObjectOf(command.object);
      // When something else is the record target, the metronome object passes through null before
      // the new one is set.
      if (object != nullptr && RecordTarget() != nullptr && RecordTarget() != object)
        renderCore_.SetMetronomeObject(token, nullptr);
      renderCore_.SetMetronomeObject(token, object);
      break;
    }
    case EngineCommandKind::Stop:
      StopPlayers(token);
      break;
    case EngineCommandKind::PlayObject:
    case EngineCommandKind::PlayCurrent:
      ExecutePlay(token, command);
      // The step interval goes back to its first value even when ExecutePlay gave up early.
      stepInterval_ = kFirstStepIntervalUs;
      break;
    case EngineCommandKind::AuditionNote: {
      auto* track = dynamic_cast<Track*>(command.target.Get());
      auto* mapping = dynamic_cast<DeviceMap*>(ObjectOf(command.port));
      // A missing or silent track, or a missing mapping, drops the note without a report. The word
      // packs three bytes: 0x00405A3C is note 60, velocity 90, release velocity 64.
      if (track != nullptr && !track->silent && mapping != nullptr)
        renderCore_.AuditionNote(token, *track, *mapping, std::uint8_t(command.word), std::uint8_t(command.word >> 8),
                                 std::uint8_t(command.word >> 16), command.value);
      break;
    }
    case EngineCommandKind::SendParameter:
      ExecuteSendParameter(token, command);
      break;
    case EngineCommandKind::SetAuditionGain:
      ExecuteSetAuditionGain(command);
      break;
    case EngineCommandKind::ApplyMixerLevels:
      renderCore_.ApplyMixerLevels();
      break;
    default:
      break;
  }
}

void PlaybackEngine::ExecuteRebuildRouting(LockToken& token) {
  // The order matters: players stop before their routing is cleared, and the latencies of the open
  // devices are refreshed before the new routing is built.
  StopPlayers(token);
  renderCore_.ClearRouting(token);
  if (EngineDeviceSet* set = devices_ != nullptr ? devices_ : renderCore_.DeviceSet())
    for (AudioDevice* device : set->AudioDevices())
      if (device != nullptr && device->open) device->UpdateLatencies();
  renderCore_.Rebuild(token);
  RefreshStatus();
}

void PlaybackEngine::ReconnectObjectWatches(DatabaseObject* object) {
  // Disconnecting first keeps signals of the previous object from arriving, and leaves all four
  // watches idle when the new object is null or no sequence.
  for (SignalCallback* watch : {&routingWatchObject, &loopWatch, &playStateWatch, &tempoWatch})
    watch->DisconnectFromAll();
  auto* sequence = dynamic_cast<Sequence*>(object);
  if (sequence == nullptr) return;
  routingWatchObject.ConnectTo(sequence->SampleRateChanged);
  loopWatch.ConnectTo(sequence->LoopChanged);
  auto* arrangement = dynamic_cast<Arrangement*>(object);
  if (arrangement == nullptr) return;
  if (PlayTimeline* timeline = arrangement->GetPlayTimeline()) playStateWatch.ConnectTo(timeline->PlayStateChanged);
  // One watch serves both signals, so a tempo change and a moved play position arrive at the same
  // callback.
  tempoWatch.ConnectTo(arrangement->TempoMapChanged);
  tempoWatch.ConnectTo(arrangement->PlayPositionChanged);
}

void PlaybackEngine::ExecuteSetPlayedObject(LockToken& token, EngineCommand& command) {
  DatabaseObject* object = ObjectOf(command.object);
  // Null is let through and clears the played object; an object that cannot play alone leaves the
  // present one in place.
  if (object != nullptr && !PlaysAlone(object)) return;
  if (object == renderCore_.PlayedObject()) return;
  renderCore_.SetObject(token, object);
  ReconnectObjectWatches(object);
  // Cleared before the object is applied, so a change flagged while that runs is not wiped out.
  routingChanged_.store(0, std::memory_order_release);
  presetsChanged_.store(0, std::memory_order_relaxed);
  ApplyPlayedObject(token);
  PublishTransportInfo(token);
}

// Waits until the last audio overload is more than a second old, in at most 50 rounds of 100 ms,
// about five seconds. False means the overloads did not settle in that time or a stop cut the
// waiting short.
bool PlaybackEngine::WaitForQuietAudio() {
  constexpr int kWaits = 50;
  constexpr std::uint32_t kWaitMs = 100, kQuietMs = 1000;
  for (int wait = 0; wait < kWaits; ++wait) {
    const std::optional<std::int64_t> last = LastAudioOverloadMs();
    if (!last.has_value()) return true;
    // An overload at 4200 ms counts as past from 5201 ms on.
    if (std::uint32_t(SystemMilliseconds() - *last) > kQuietMs) return true;
    // Once a stop is requested the remaining rounds run through without sleeping, so the engine
    // thread is soon free to act on it.
    if (!StopRequested()) WaitOnStop(kWaitMs);
  }
  return false;
}

void PlaybackEngine::ExecutePlay(LockToken& token, EngineCommand& command) {
  const bool current = command.kind == EngineCommandKind::PlayCurrent;
  // Only the first start prepares the MIDI side; a play command that comes while something plays
  // must not reset outputs that are in use.
  if (!playing_) {
    renderedUntil_.store(0, std::memory_order_release);
    SetMidiFast(true);
    ResetMidiOutputs();
    playing_ = true;
  }
  DatabaseObject* object = nullptr;
  RefTarget* target = nullptr;
  // PlayCurrent carries no object of its own: it takes the played object, and only if that is not
  // playing yet. Otherwise the object stays null and the command ends at the sequence test below.
  if (!current) {
    object = ObjectOf(command.object);
    target = command.target.Get();
  } else if (auto* played = dynamic_cast<Sequence*>(renderCore_.PlayedObject()); played && !played->IsPlaying()) {
    object = played;
  }
  auto* sequence = dynamic_cast<Sequence*>(object);
  if (sequence == nullptr) return;
  if (routingChanged_.load(std::memory_order_acquire) != 0) {
    {
      // Both flags are cleared together under the command lock, which is released before the
      // object is applied again.
      std::lock_guard<std::mutex> hold(commandLock_);
      routingChanged_.store(0, std::memory_order_release);
      presetsChanged_.store(0, std::memory_order_relaxed);
    }
    ApplyPlayedObject(token);
  }
  // Position 0 is a real start; a negative one, like PlayCurrent, means the sequence's stored play
  // position.
  const std::int64_t start = !current && command.startPosition >= 0
                                 ? command.startPosition
                                 : sequence->playPosition.load(std::memory_order_acquire);
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache != nullptr && PlayerKindOf(object) == EventPlayer::kArrangementPlayer)
    PreloadPlayStart(token, *cache, *sequence, start);
  // If the audio does not become quiet, the start is abandoned: fast input and the playing flag
  // are taken back and no player is created.
  if (!WaitForQuietAudio()) {
    SetMidiFast(false);
    playing_ = false;
    return;
  }
  // The start waits for what the pre-load asked for, or for a stop.
  if (cache != nullptr && !cache->AllLoaded().Wait(0)) Wait(&cache->AllLoaded(), WaitableEvent::kInfinite);
  auto* track = dynamic_cast<Track*>(target);
  const bool barSync = !current && (command.word & 0xff) != 0;
  // Asked for only after the waits above, so the time they took does not make the start late.
  const std::int64_t startTime = renderCore_.StartTime(token, object, track, barSync);
  // Starting some other object beside the played one leaves the commit time alone.
  if (renderCore_.PlayedObject() == nullptr || renderCore_.PlayedObject() == object) lastCommitTime_ = startTime;
  const float gain = current ? 1.0f : PlayGain(command.gain);
  EventPlayer* player = renderCore_.CreatePlayer(PlayerKindOf(object));
  if (player == nullptr) return;
  player->StartTopLevel(token, object, track, start, startTime);
  // The gain applies to sound players alone; for arrangements and sequences the command's gain has
  // no effect.
  if (player->kind == EventPlayer::kSoundPlayer) player->gain.store(gain, std::memory_order_release);
}

// A parameter command's controllers belong to no track's sent records.
constexpr std::uint32_t kCommandTrackTag = 0xFFFFFFFFu;

void PlaybackEngine::ExecuteSendParameter(LockToken& token, EngineCommand& command) {
  auto* parameter = dynamic_cast<Parameter*>(command.parameter.Get());
  if (parameter == nullptr) return;
  auto* track = dynamic_cast<Track*>(command.target.Get());
  const std::int64_t t = Now();
  // A stepped parameter gets an integer within its range, a continuous one the fraction itself:
  // the word 0x40000000 becomes 0.5 and 0x80000000 becomes 1.0. A missing track, mapping or preset
  // is passed on as null.
  if (!parameter->IsContinuous())
    renderCore_.SendController(token, t, nullptr, track, dynamic_cast<DeviceMap*>(ObjectOf(command.port)),
                               dynamic_cast<Preset*>(ObjectOf(command.device)), parameter,
                               IntegerParameterValue(parameter->GetCount(), parameter->GetFrom(), command.word),
                               kCommandTrackTag);
  else
    renderCore_.SendFloatParameter(token, t, nullptr, track, dynamic_cast<DeviceMap*>(ObjectOf(command.port)),
                                   dynamic_cast<Preset*>(ObjectOf(command.device)), parameter,
                                   std::ldexp(double(command.word), -31));
}

// Changes the gain of a sound that is already playing, by looking through the top-level players
// for it. The first match takes the gain and ends the search; if the sound is not playing, nothing
// is kept for later.
void PlaybackEngine::ExecuteSetAuditionGain(EngineCommand& command) {
  DatabaseObject* sound = ObjectOf(command.object);
  if (sound == nullptr || sound->GetType() != ObjectType::Sound) return;
  RenderCore::TopLevelList& players = renderCore_.TopLevelPlayers();
  for (EventPlayer* player = players.First(); player != nullptr; player = players.Next(player))
    if (player->kind == EventPlayer::kSoundPlayer && player->object.Get() == sound) {
      player->gain.store(PlayGain(command.gain), std::memory_order_release);
      return;
    }
}

void PlaybackEngine::ExecuteApplySettings() {
  bool changed = false;
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    const EnginePreferences& current = renderCore_.preferences;
    // Compared before the copy below, which would make both sides equal. Only these three
    // preferences force the devices to be reopened.
    changed = pendingPreferences_.engineSampleFormat != current.engineSampleFormat ||
              pendingPreferences_.multiprocessing != current.multiprocessing ||
              pendingPreferences_.bypassOnOverload != current.bypassOnOverload;
    renderCore_.preferences = pendingPreferences_;
    renderCore_.metronome = pendingMetronome_;
  }
  // Without an audio engine the new values are just stored.
  if (renderCore_.GetAudioEngine() == nullptr) return;
  // Reopening happens with neither the command lock nor the project lock held by this function;
  // lesser changes are applied to the running engine under the shared project lock.
  if (changed || renderCore_.DeviceSet() == nullptr) {
    ReopenDevices(true);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  renderCore_.ApplySettings(token);
}
