#pragma once
// The arrangement the render benchmarks play: a group track playing to a
// stereo output, tracks under it, and on them sound events with fades.

#include <cstdint>

#include "core/project_lock.h"
#include "engine/streams/channel_layout.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

struct BenchArrangement {
  explicit BenchArrangement(std::int32_t rate) {
    project = new Project();
    arrangement = new Arrangement(token);
    arrangement->AttachChild(token, *project, nullptr);
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, rate);
    auto* output = new DeviceMap();
    output->AttachChild(token, *project, nullptr);
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, kLayoutStereo, 0);
    Track* group = AddTrack(0, output);
    group->SetGroupTrack(token, true);
  }
  ~BenchArrangement() { project->Delete(token); }
  BenchArrangement(const BenchArrangement&) = delete;
  BenchArrangement& operator=(const BenchArrangement&) = delete;

  Track* AddTrack(int level, DeviceMap* map) {
    auto* track = new Track(token);
    track->SetLevel(token, level);
    if (map != nullptr) track->SetDeviceMap(token, map);
    arrangement->AddTrack(token, track, nullptr);
    return track;
  }

  // A sound event over `frames` frames of the sound from `position` on,
  // fading in over 0.1 s and out over 0.5 s at 44,100 Hz.
  SoundEvent* PlaceSound(Track* track, Sound* sound, std::int64_t position, std::int64_t frames) {
    auto* event = CreateEventOf<SoundEvent>();
    event->InitFromSampleLength(position, frames, sound, track);
    event->fadeIn = 4410;
    event->fadeOut = 22050;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }

  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Project* project = nullptr;
  Arrangement* arrangement = nullptr;
};
