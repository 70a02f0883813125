// RoutingCore::Rebuild: the hosted devices are configured for the engine,
// every track gets its five delay-compensation values (how many frames its
// paths lag), tracks sharing a device are aligned, the devices learn their
// time offsets, and the core its maximum latency and lead; then the graph
// is built.

#include <algorithm>
#include <vector>

#include "core/platform/waitable_event.h"
#include "devices/audio/audio_device.h"
#include "devices/hosting/hosted_device.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/routing_core.h"
#include "engine/playback/routing/route_queries.h"
#include "engine/playback/routing/routing_instances.h"
#include "model/arrangement/arrangement.h"
#include "model/arrangement/track_structure_builder.h"
#include "model/devices/device_object_casts.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

using namespace route_queries;

namespace {

struct TrackDelays {
  std::int32_t values[Track::kDelayValues] = {};
  std::int32_t& operator[](int index) noexcept { return values[index]; }
};

// Frames as microseconds at a rate, rounded up unless exact.
std::int32_t FramesToMicroseconds(std::int64_t frames, std::int32_t rate) {
  if (rate <= 0) return 0;
  const std::int64_t q = frames * 1000000 / rate;
  return static_cast<std::int32_t>(q * rate / 1000000 == frames ? q : q + 1);
}

bool SkipsDeviceLatency(const Track& track) { return (track.Derived().warnings & track_warning::kRoutingLoop) != 0; }

// Stores the values of one engine index; DelayChanged when any changed.
void StoreDelays(Track& track, std::int32_t engineIndex, const TrackDelays& delays) {
  bool changed = false;
  for (int i = 0; i < Track::kDelayValues; ++i)
    changed |= track.delayValues[engineIndex][i].exchange(delays.values[i], std::memory_order_acq_rel) !=
               delays.values[i];
  if (changed) track.DelayChanged.Emit();
}

std::int32_t DelayOf(const Track& track, std::int32_t engineIndex, int value) {
  return track.delayValues[engineIndex][value].load(std::memory_order_acquire);
}

}  // namespace

void RoutingCore::ConfigureDevices(LockToken& token, Arrangement& arrangement) {
  AudioEngine* engine = GetAudioEngine();
  if (engine == nullptr || instances_ == nullptr) return;
  const std::int32_t format = preferences.engineSampleFormat;
  for (Track* track = arrangement.FirstListedTrack(); track != nullptr; track = arrangement.TrackAfter(track)) {
    const DeviceMap* map = AsDeviceMap(track->GetDeviceMap());
    if (map == nullptr || !map->IsPluginOrReWire()) continue;
    HostedDevice* device = instances_->FindInstance(token, *track);
    if (device == nullptr) continue;
    // The mapping's output goes into the device, its input comes back.
    ChannelLayout toDevice = map->GetOutputLayout();
    ChannelLayout fromDevice = map->GetInputLayout();
    if (map->GetIndex() >= 0) {
      fromDevice = map->GetInputLayout() != 0 && map->GetFirstInputChannel() == 0 ? map->GetInputLayout() : 0;
      toDevice = 0;
      if (fromDevice != 0) {
        if (map->GetOutputLayout() != 0 && map->GetFirstOutputChannel() == 0) {
          toDevice = map->GetOutputLayout();
        } else {
          for (Track* other = arrangement.FirstListedTrack(); other != nullptr && toDevice == 0;
               other = arrangement.TrackAfter(other)) {
            const DeviceMap* otherMap = AsDeviceMap(other->GetDeviceMap());
            if (otherMap == nullptr || !otherMap->IsPluginOrReWire() || otherMap->GetOutputLayout() == 0 ||
                otherMap->GetFirstOutputChannel() != 0 || instances_->FindInstance(token, *other) != device)
              continue;
            toDevice = otherMap->GetOutputLayout();
          }
        }
      }
      // Mono and stereo keep the device's default arrangement.
      if (LayoutChannels(toDevice) <= 2 && LayoutChannels(fromDevice) <= 2) toDevice = fromDevice = 0;
    }
    device->Configure(engine, format, toDevice, fromDevice);
  }
}

void RoutingCore::CompensateDelays(LockToken& token, Arrangement& arrangement) {
  AudioEngine* engine = GetAudioEngine();
  const AudioDevice* inputDevice = engine != nullptr ? engine->InputDevice() : nullptr;
  const AudioDevice* outputDevice = engine != nullptr ? engine->OutputDevice() : nullptr;
  const std::int32_t inputLatency = inputDevice != nullptr ? inputDevice->inputLatency : 0;
  const std::int32_t outputLatency = outputDevice != nullptr ? outputDevice->outputLatency : 0;

  if (instances_ != nullptr) instances_->ForEachInstance([](HostedDevice& device) { device.timeOffset.store(0); });
  // Device-group indices 1..n; a track's index outside that range (a
  // corrupt project) is a routing error: it takes no part in alignment.
  std::vector<std::int32_t> groupEntries(std::size_t(std::max(arrangement.DeviceGroupCount(), 0)) + 1, 0);
  auto groupOf = [&](const Track& track) -> std::size_t {
    const int group = track.Derived().deviceGroup;
    if (group <= 0 || std::size_t(group) >= groupEntries.size() || SkipsDeviceLatency(track)) return 0;
    return std::size_t(group);
  };

  std::int32_t maximum = 0;
  bool anyInstance = false;
  // A raised entry can only be met again by the tracks before it; the walk
  // ends after as many passes as there are tracks at most.
  const int passLimit = arrangement.GetTrackCount() + 1;
  bool raised = true;
  for (int pass = 0; raised && pass < passLimit; ++pass) {
    raised = false;
    maximum = 0;
    for (Track* track = arrangement.FirstListedTrack(); track != nullptr; track = arrangement.TrackAfter(track)) {
      const DeviceMap* map = AsDeviceMap(track->GetDeviceMap());
      HostedDevice* device = map != nullptr && map->IsPluginOrReWire() && instances_ != nullptr
                                 ? instances_->FindInstance(token, *track)
                                 : nullptr;
      if (device != nullptr && pass == 0) {
        RoutingChanged.ConnectTo(device->LatencyChanged);
        anyInstance = true;
      }
      TrackDelays d;
      std::int32_t dev = 0;
      if (map != nullptr && !SkipsDeviceLatency(*track)) {
        if (map->IsPluginOrReWire()) {
          dev = device != nullptr ? device->GetLatency() : 0;
          d[Track::kDelayEventPath] = dev;
        } else if (!map->IsBus() && engine != nullptr) {
          const bool fromInterface = map->HasAudioChannels() && map->GetInputLayout() != 0;
          const bool toInterface = map->HasAudioChannels() && map->GetOutputLayout() != 0;
          d[Track::kDelayEventPath] = fromInterface ? inputLatency : 0;
          dev = d[Track::kDelayEventPath] + (toInterface ? outputLatency : 0);
        }
        const bool bouncesReturnedAudio = track->IsBounceEnabled() && map->HasAudioChannels() && map->GetInputLayout() != 0;
        d[Track::kDelaySoundPath] = bouncesReturnedAudio ? 0 : dev;
        if (track->Properties().deviceMapBypass || HasSend(*track))
          d[Track::kDelayFaderPoint] = d[Track::kDelaySoundPath];
      }
      audioCapture_ |= track->Properties().bounceRecord;
      d[Track::kDelayTotal] = dev;
      d[Track::kDelaySendPoint] = dev;
      if (const DeviceMap* input = AudioInputMapOf(arrangement, *track)) {
        audioCapture_ |= track->Derived().recordActive;
        if (input->UsesAudioInterface() && input->GetInputLayout() != 0 && inputDevice != nullptr)
          d[Track::kDelayTotal] = dev + inputLatency;
      }
      if (const Track* host = PassingHost(*track)) {
        const std::int32_t s = DelayOf(*host, engineIndex_, Track::kDelaySendPoint);
        for (int value : {Track::kDelayTotal, Track::kDelaySendPoint, Track::kDelaySoundPath, Track::kDelayFaderPoint})
          d[value] += s;
        const bool eventsAsSound = map != nullptr && (map->HasMidiOutput() || map->IsPluginOrReWire());
        d[Track::kDelayEventPath] += eventsAsSound ? s : DelayOf(*host, engineIndex_, Track::kDelayEventPath);
      }
      const std::size_t group = groupOf(*track);
      if (group != 0 && groupEntries[group] > d[Track::kDelaySoundPath]) {
        const std::int32_t diff = groupEntries[group] - d[Track::kDelaySoundPath];
        for (int value : {Track::kDelayTotal, Track::kDelaySendPoint, Track::kDelayEventPath, Track::kDelayFaderPoint})
          d[value] += diff;
        d[Track::kDelaySoundPath] = groupEntries[group];
      }
      StoreDelays(*track, engineIndex_, d);
      maximum = std::max(maximum, d[Track::kDelayTotal]);
      if (group != 0 && groupEntries[group] < d[Track::kDelaySendPoint]) {
        groupEntries[group] = d[Track::kDelaySendPoint];
        raised = true;
      }
      if (device != nullptr && !raised) device->timeOffset.store(d[Track::kDelaySendPoint]);
    }
  }
  if (anyInstance && instances_ != nullptr) instances_->ForEachInstance([](HostedDevice& device) { device.SetTimeOffset(); });
  maximumLatency_ = maximum;
  lead_.store(FramesToMicroseconds(maximum, arrangement.EffectiveSampleRate()), std::memory_order_release);
}

void RoutingCore::ListenForRoutingChanges(Arrangement* arrangement) {
  if (arrangement == nullptr) return;
  RoutingChanged.ConnectTo(arrangement->StructureChanged);
  RoutingChanged.ConnectTo(arrangement->TrackRoutingChanged);
}

void RoutingCore::Rebuild(LockToken& token) {
  RoutingChanged.DisconnectFromAll();
  auto* arrangement = dynamic_cast<Arrangement*>(PlayedObject());
  if (arrangement == nullptr) {
    RoutingCore::ClearRouting(token);
    maximumLatency_ = 0;
    if (auto* sound = dynamic_cast<Sound*>(PlayedObject())) {
      AudioEngine* engine = GetAudioEngine();
      if (engine != nullptr && engine->OutputDevice() != nullptr)
        lead_.store(FramesToMicroseconds(engine->OutputDevice()->outputLatency, sound->EffectiveSampleRate()),
                    std::memory_order_release);
      audioCapture_ = true;
    } else {
      audioCapture_ = false;
    }
  } else {
    audioCapture_ = false;
    ConfigureDevices(token, *arrangement);
    CompensateDelays(token, *arrangement);
    BuildRouting(token, *arrangement);
    PrepareRingNodes(token, *arrangement);
    BuildInputRoutes(token);
    ListenForRoutingChanges(arrangement);
  }
  if (rebuildEvent_ != nullptr) rebuildEvent_->Set();
  Rebuilt.Emit();
}

void RoutingCore::InheritHostDelay(Track& track) {
  TrackDelays d;
  if (const Track* host = PassingHost(track)) {
    const std::int32_t s = DelayOf(*host, engineIndex_, Track::kDelaySendPoint);
    d[Track::kDelayTotal] = d[Track::kDelaySendPoint] = d[Track::kDelaySoundPath] = d[Track::kDelayFaderPoint] = s;
    d[Track::kDelayEventPath] = DelayOf(*host, engineIndex_, Track::kDelayEventPath);
  }
  StoreDelays(track, engineIndex_, d);
}
