// The render core's routing graph: one TrackRoute per track with an audio
// path, nested under the route of its group track and wired to its
// device's nodes (a hosted device's port, a mixer bus node, or the audio
// interface through the input ring and the master node); the device
// records of record-armed hosted devices; the mixer levels.

#include <algorithm>

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/routing_core.h"
#include "engine/playback/routing/mixer_levels.h"
#include "engine/playback/routing/route_queries.h"
#include "engine/playback/routing/routing_instances.h"
#include "engine/streams/locked_ring_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

using namespace route_queries;

namespace {

constexpr int kLevels = 64;
constexpr ChannelLayout kBusLayout = ChannelLayout(32) << 24;

}  // namespace

TrackRoute* RoutingCore::RouteOf(const Track& track) const noexcept {
  return static_cast<TrackRoute*>(track.engineRoutes[engineIndex_].Get());
}

void RoutingCore::DestroyRoutes() noexcept {
  // Children first, so no route ever holds a departed child's node.
  while (TrackRoute* route = routes_.Last()) delete route;
}

void RoutingCore::DestroyDeviceRecords() noexcept {
  while (DeviceRecord* record = deviceRecords_.First()) delete record;
}

void RoutingCore::ClearRouting(LockToken& token) {
  ClearInputRoutes(token);
  std::lock_guard<std::mutex> hold(routingLock_);
  DestroyDeviceRecords();
  DestroyRoutes();
  for (std::unique_ptr<StreamBuffer>& bus : busNodes_) {
    if (bus != nullptr) bus->DisconnectAll(GetAudioEngine());
    bus.reset();
  }
}

StreamBuffer* RoutingCore::BusNodeFor(std::int32_t index, float panLawGain) {
  if (index < 0 || index >= std::int32_t(kBusNodes)) return nullptr;
  std::unique_ptr<StreamBuffer>& bus = busNodes_[index];
  if (bus == nullptr) {
    bus = std::make_unique<StreamBuffer>(preferences.engineSampleFormat, kBusLayout);
    if (AudioEngine* engine = GetAudioEngine()) {
      StreamBufferSettings settings;
      settings.hasBlock = true;
      settings.hasMeter = false;
      settings.meterMode = 0;
      settings.sampleRate = engine->SampleRate();
      settings.blockSize = engine->BlockSize();
      settings.delay = 0;
      settings.panLawCentreGain = panLawGain;
      bus->Configure(settings);
    }
  }
  return bus.get();
}

void RoutingCore::RecordDevice(LockToken& token, Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  if (map == nullptr || !map->IsPluginOrReWire() || instances_ == nullptr || !track.Derived().recordActive) return;
  HostedDevice* device = instances_->FindInstance(token, track);
  if (device == nullptr) return;
  DeviceRecord* record = nullptr;
  if (map->GetIndex() >= 0)
    for (DeviceRecord* r = deviceRecords_.First(); r != nullptr && record == nullptr; r = deviceRecords_.Next(r))
      if (r->device == device) record = r;
  if (record == nullptr) {
    record = new DeviceRecord(device);
    deviceRecords_.PushBack(record);
  }
  auto holderMap = [](const ObjectRef& ref) {
    const auto* holder = static_cast<const Track*>(ref.Get());
    return holder != nullptr ? AsDeviceMap(holder->GetDeviceMap()) : nullptr;
  };
  if (device->Kind() == kHostedReWireDevice) {
    if (record->track.Get() == nullptr) record->track.Set(&track);
    ObjectRef& slot = record->ChannelTableFor(map->GetReWireBus()).tracks[map->GetOutputChannel() & 15];
    const DeviceMap* current = holderMap(slot);
    const bool takesNoAudio = !map->HasAudioChannels() || map->GetInputLayout() == 0;
    const bool currentTakesAudio = current != nullptr && current->HasAudioChannels() && current->GetInputLayout() != 0;
    if (slot.Get() == nullptr || (takesNoAudio && currentTakesAudio)) slot.Set(&track);
    return;
  }
  const DeviceMap* current = holderMap(record->track);
  if (record->track.Get() == nullptr ||
      (!map->FiltersOnChannel() && (current == nullptr || current->FiltersOnChannel())))
    record->track.Set(&track);
  if (map->FiltersOnChannel()) {
    ObjectRef& slot = record->ChannelTableFor(0).tracks[map->GetInputChannel() & 15];
    if (slot.Get() == nullptr) slot.Set(&track);
  }
}

void RoutingCore::BuildRoute(LockToken& token, Arrangement& arrangement, Track& track, TrackRoute*& cursor,
                             int& lowest, float panLawGain) {
  ObjectRef& reference = track.engineRoutes[engineIndex_];
  const int level = std::clamp(track.GetLevel(), 0, kLevels - 1);
  if (!track.Derived().audioTrack) {
    reference.Reset();
    return;
  }

  // 1. The route, moved to its place in track order.
  TrackRoute* route = RouteOf(track);
  if (route == nullptr || !IntrusiveList<TrackRoute, TrackRouteListTag>::IsLinked(route)) {
    route = new TrackRoute(*this, track);
  } else if (route == cursor) {
    cursor = routes_.Next(cursor);
  }
  IntrusiveList<TrackRoute, TrackRouteListTag>::Unlink(route);
  routes_.Insert(route, cursor);
  reference.Set(route);

  // 2. The parent from the level table.
  for (int l = lowest; l < level; ++l) levelTable_[l] = nullptr;
  levelTable_[level] = route;
  TrackRoute* parent = nullptr;
  if (level > 0) {
    for (int l = level - 1; l >= 1 && parent == nullptr; --l) parent = levelTable_[l];
    if (parent == nullptr) parent = levelTable_[0];
  }

  RouteUpdate update;
  update.parent = parent;
  update.panLawCentreGain = panLawGain;
  const bool bounced = PlaysBouncedAudio(track);

  // 3. The audio input.
  if (!bounced)
    if (const DeviceMap* input = AudioInputMapOf(arrangement, track); input != nullptr && InputRing() != nullptr)
      update.input = {InputRing(), input->GetFirstInputChannel(), input->GetInputLayout()};

  // 4. The device legs. A bus index out of range is a routing error: the
  // track gets no device legs.
  if (const DeviceMap* map = AsDeviceMap(track.GetDeviceMap()); map != nullptr && map->HasAudioChannels()) {
    StreamBuffer* fromDevice = nullptr;
    StreamBuffer* toDevice = nullptr;
    if (map->IsPluginOrReWire()) {
      HostedDevice* device = instances_ != nullptr ? instances_->FindInstance(token, track) : nullptr;
      fromDevice = toDevice = device != nullptr ? device->Port() : nullptr;
    } else if (map->IsBus()) {
      fromDevice = toDevice = BusNodeFor(map->GetIndex(), panLawGain);
    } else {
      fromDevice = InputRing();
      toDevice = MasterNode();
    }
    if (ReturnsAudio(*map) && !bounced && fromDevice != nullptr)
      update.deviceOutput = {fromDevice, map->GetFirstInputChannel(), map->GetInputLayout()};
    if ((!bounced || !ReturnsAudio(*map)) && map->GetOutputLayout() != 0 && toDevice != nullptr)
      update.deviceInput = {toDevice, map->GetFirstOutputChannel(), map->GetOutputLayout()};
  }

  // 5. The delay at the fader.
  if (const Track* host = PassingHost(track))
    update.delay = track.delayValues[engineIndex_][Track::kDelayFaderPoint].load(std::memory_order_acquire) -
                   host->delayValues[engineIndex_][Track::kDelaySendPoint].load(std::memory_order_acquire);
  update.delay = std::max(update.delay, 0);

  if (GetAudioEngine() != nullptr) {
    route->Update(token, track, update);
    ApplyLevels(*route, track, true);
  } else {
    delete route;
    levelTable_[level] = nullptr;
  }
  lowest = level + 1;
}

void RoutingCore::BuildRouting(LockToken& token, Arrangement& arrangement) {
  const std::uint32_t generation = AdvanceGraphGeneration();
  const float panLawGain = PanLawCentreGain(arrangement.GetMonoPanLaw());
  std::lock_guard<std::mutex> hold(routingLock_);
  DestroyDeviceRecords();

  TrackRoute* cursor = routes_.First();
  std::fill(std::begin(levelTable_), std::end(levelTable_), nullptr);
  int lowest = 0;
  for (Track* track = arrangement.FirstListedTrack(); track != nullptr; track = arrangement.TrackAfter(track)) {
    lowest = std::min(lowest, std::clamp(track->GetLevel(), 0, kLevels - 1));
    RecordDevice(token, *track);
    BuildRoute(token, arrangement, *track, cursor, lowest, panLawGain);
  }
  // Routes of tracks that lost their audio path or went away.
  while (cursor != nullptr) {
    TrackRoute* next = routes_.Next(cursor);
    delete cursor;
    cursor = next;
  }
  for (TrackRoute* r = routes_.First(); r != nullptr; r = routes_.Next(r)) r->DropStaleAttachments(generation);
  RefreshTrackStates(token);
  for (TrackRoute* r = routes_.First(); r != nullptr; r = routes_.Next(r)) r->ConnectPendingAttachments();
  for (TrackRoute* r = routes_.First(); r != nullptr; r = routes_.Next(r)) r->Connect();
  if (instances_ != nullptr)
    instances_->ForEachInstance([](HostedDevice& device) {
      if (device.Port() != nullptr && device.Port()->SourceUseCount() == 0) device.SetProcessing(false);
    });
}

void RoutingCore::ApplyLevels(TrackRoute& route, Track& track, bool fromBuild) {
  const bool bounced = PlaysBouncedAudio(track);
  if (StreamBuffer* sendTarget = route.SendNode() != nullptr ? route.SendNode() : route.PreDeviceNode()) {
    if (HasSend(track) && !bounced) sendTarget->SetBaseVolume(LevelToGain(track.GetSend()));
    else if (fromBuild) sendTarget->SetBaseVolume(1.0f);
  }
  if (StreamBuffer* gainTarget = route.OutputNode() != nullptr ? route.OutputNode() : route.PreDeviceNode())
    gainTarget->SetBaseVolume(track.Properties().gainEnabled ? LevelToGain(track.GetGain()) : 1.0f);
  if (StreamBuffer* panTarget = route.FaderNode() != nullptr ? route.FaderNode() : route.MixNode()) {
    if (!bounced) panTarget->SetBasePan(PanToNodePan(track.Properties().panEnabled ? track.GetPan() : 0));
    else if (fromBuild) panTarget->SetBasePan(0.5f);
  }
}

void RoutingCore::ApplyMixerLevels() {
  for (TrackRoute* route = routes_.First(); route != nullptr; route = routes_.Next(route))
    if (Track* track = route->GetTrack(); track != nullptr && track->Derived().audioTrack)
      ApplyLevels(*route, *track, false);
}
