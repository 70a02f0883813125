// The posting side of the playback engine: every call takes the command
// lock only for the list work and the copies, and wakes the engine thread
// after releasing it.

#include "engine/playback/playback_engine.h"
#include "engine/playback/played_objects.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"

namespace {

// Commands hold non-const references, while the posting calls accept const objects; the cast
// bridges the two.
RefTarget* Target(const RefTarget* object) noexcept { return const_cast<RefTarget*>(object); }

// The device mapping whose MIDI port serves a track: its own or that of the
// first track up its effect chain that has one.
DatabaseObject* PortMappingOf(const Track* track) noexcept {
  return track != nullptr ? track->FindDeviceMap() : nullptr;
}

}  // namespace

// The caller must hold commandLock_ and keep it until the returned command is filled in. The
// command is already in the queue, and the engine thread could otherwise take it half written.
EngineCommand* PlaybackEngine::PostCommand(EngineCommandKind kind, std::uint32_t dropMask) {
  return queue_.Post(kind, dropMask);
}

void PlaybackEngine::PostReopenDevices(const InterfaceSettings& settings) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(EngineCommandKind::ReopenDevices, DropMaskOf(EngineCommandKind::ReopenDevices));
    // The settings are copied under the same lock as the post, so the engine cannot take the
    // command before they are in place. A later call overwrites them, and the newest settings
    // count.
    pendingInterfaces_ = settings;
  }
  Wake();
}

void PlaybackEngine::PostRecordTarget(DatabaseObject* object) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(EngineCommandKind::SetRecordTarget, DropMaskOf(EngineCommandKind::SetRecordTarget))
        ->object.Set(object);
  }
  Wake();
}

void PlaybackEngine::PostMetronomeObject(DatabaseObject* object) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(EngineCommandKind::SetMetronomeObject, DropMaskOf(EngineCommandKind::SetMetronomeObject))
        ->object.Set(object);
  }
  Wake();
}

// Leaves at most one Stop in the queue, yet raises stopRequested_ on every call. TakeNextCommand
// lowers the flag once it finds the queue empty. The caller must not hold commandLock_.
void PlaybackEngine::PostStop() {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    queue_.DropQueued(DropMaskOf(EngineCommandKind::Stop));
    const bool queued =
        queue_.FindQueued(EngineCommandKind::Stop, [](const EngineCommand&) { return true; }) != nullptr;
    if (!queued) PostCommand(EngineCommandKind::Stop, 0);
    stopRequested_.store(1, std::memory_order_release);
  }
  Wake();
}

void PlaybackEngine::PostPlayedObject(DatabaseObject* object) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(EngineCommandKind::SetPlayedObject, DropMaskOf(EngineCommandKind::SetPlayedObject))->object.Set(object);
  }
  Wake();
}

void PlaybackEngine::PostPlayCurrent() {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(EngineCommandKind::PlayCurrent, DropMaskOf(EngineCommandKind::PlayCurrent));
  }
  Wake();
}

void PlaybackEngine::PostPlay(DatabaseObject* object, std::int64_t startPosition, RefTarget* target,
                              bool barSync, std::int32_t gain) {
  // An object that does not play alone needs a target; without one nothing is queued and the
  // engine is not woken.
  if (!PlaysAlone(object) && target == nullptr) return;
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    EngineCommand* node = PostCommand(EngineCommandKind::PlayObject, DropMaskOf(EngineCommandKind::PlayObject));
    node->object.Set(object);
    node->startPosition = startPosition;
    node->target.Set(target);
    node->word = barSync ? 1u : 0u;
    node->gain = gain;
  }
  Wake();
}

void PlaybackEngine::PostOfflineRender(Track* track, bool punchRange) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    EngineCommand* node =
        PostCommand(EngineCommandKind::RenderOffline, DropMaskOf(EngineCommandKind::RenderOffline));
    node->target.Set(track);
    node->word = punchRange ? 1u : 0u;
    // Cancel and progress are reset before the engine can take the new command, so a cancel meant
    // for an earlier render does not end this one and its old progress is not shown.
    offlineCancel_.store(0, std::memory_order_release);
    offlineProgress_.store(0.0f, std::memory_order_release);
  }
  Wake();
}

// Reuses a waiting command of the same kind, track and port, so that rapid changes do not pile up;
// the caller then overwrites its value. Three PostParameter calls with 10, 20 and 30 for one track
// and parameter, made before the engine takes any, leave one command with 30. The caller must hold
// commandLock_.
EngineCommand* PlaybackEngine::PostMerging(EngineCommandKind kind, const Track* track,
                                           const DatabaseObject* parameter) {
  const DatabaseObject* port = PortMappingOf(track);
  const bool withParameter = kind == EngineCommandKind::SendParameter;
  // Commands that name a device are left alone. A parameter command must also be marked mergeable
  // and name the same parameter, or a value would end up at the wrong one.
  EngineCommand* node = queue_.FindQueued(kind, [&](const EngineCommand& queued) {
    return queued.target.Get() == track && queued.port.Get() == port && queued.device.Get() == nullptr &&
           (!withParameter || (queued.mergeable != 0 && queued.parameter.Get() == parameter));
  });
  if (node != nullptr) {
    // The reused command moves behind everything posted since, so its new value takes effect in
    // the order of the calls.
    queue_.MoveToEnd(node);
    return node;
  }
  node = PostCommand(kind, 0);
  node->target.Set(Target(track));
  node->port.Set(Target(port));
  if (withParameter) {
    node->mergeable = 1;
    node->parameter.Set(Target(parameter));
  }
  return node;
}

void PlaybackEngine::PostAuditionNote(const Track* track, std::uint8_t note, std::uint8_t velocity,
                                      std::uint8_t releaseVelocity, std::int64_t durationUs) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    EngineCommand* node = PostMerging(EngineCommandKind::AuditionNote, track, nullptr);
    // Note, velocity and release velocity take one byte each from the lowest up: 60, 100 and 64
    // pack to 0x40643C. If a note command for this track is still waiting, this note replaces it.
    node->word = std::uint32_t(note) | std::uint32_t(velocity) << 8 | std::uint32_t(releaseVelocity) << 16;
    node->value = durationUs;
  }
  Wake();
}

void PlaybackEngine::PostAuditionRelease(std::int64_t delayUs) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    // The mask is 0 and nothing is merged, so each release keeps its own delay.
    PostCommand(EngineCommandKind::ReleaseAudition, 0)->value = delayUs;
  }
  Wake();
}

void PlaybackEngine::PostParameter(const Track* track, const DatabaseObject* parameter, std::uint32_t value) {
  // The track's own parameter is filled in before the search for a waiting command, so a call that
  // names it and a call that passes null merge with each other.
  if (parameter == nullptr && track != nullptr) parameter = track->GetParameter();
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostMerging(EngineCommandKind::SendParameter, track, parameter)->word = value;
  }
  Wake();
}

void PlaybackEngine::PostAuditionGain(DatabaseObject* sound, std::int32_t gain) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    EngineCommand* node =
        PostCommand(EngineCommandKind::SetAuditionGain, DropMaskOf(EngineCommandKind::SetAuditionGain));
    node->object.Set(sound);
    node->gain = gain;
  }
  Wake();
}

void PlaybackEngine::PostMixerLevels() {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(EngineCommandKind::ApplyMixerLevels, DropMaskOf(EngineCommandKind::ApplyMixerLevels));
  }
  Wake();
}

void PlaybackEngine::PostSettings(const EnginePreferences& preferences, const MetronomeSettings& metronome) {
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(EngineCommandKind::ApplySettings, DropMaskOf(EngineCommandKind::ApplySettings));
    // Both copies are made under the lock of the post, so preferences and metronome settings
    // belong to the same call.
    pendingPreferences_ = preferences;
    pendingMetronome_ = metronome;
  }
  Wake();
}
