#pragma once
// The second level of the render core: the routing graph's bookkeeping
// (routing lock, track routes, bus nodes, device records, preset watches),
// the delay results, the message pool, the free note-off and controller
// records and the ring nodes that sound players gave back.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/messages/engine_message_pool.h"
#include "engine/players/player_records.h"
#include "engine/playback/render/preset_watch.h"
#include "engine/playback/render/record_pool.h"
#include "engine/playback/render/render_core_base.h"
#include "engine/playback/routing/device_record.h"
#include "engine/playback/routing/track_route.h"
#include "engine/streams/channel_layout.h"

class Arrangement;
class HostedDevice;
class RoutingInstances;
struct StreamBufferSettings;
class DeviceMap;
class EventPlayer;
class MidiPortQueue;
class Parameter;
class Preset;
class Track;
class WaitableEvent;

struct ChannelMeterReading;

class RoutingCore : public RenderCoreBase {
 public:
  static constexpr std::size_t kBusNodes = 99;
  // The bounds the idle passes keep the free records and retired rings in.
  static constexpr std::size_t kNoteOffLow = 20, kNoteOffHigh = 50;
  static constexpr std::size_t kControllerLow = 50, kControllerHigh = 200;
  static constexpr std::size_t kRetiredRingsHigh = 20;
  // Blocks an offline sound ring holds (see SoundRingFrames): the fewest the
  // feeding during a cycle allows, so that a block is read soon after its
  // feed, while the caches still hold it.
  static constexpr std::int32_t kOfflineRingBlocks = 8;

  explicit RoutingCore(EngineClock::MillisecondSource clockSource = nullptr);
  ~RoutingCore() override;

  void PrefillPools() override;
  void IdleTopUp() override;
  // Slot 4: input routes, device records, track routes and bus nodes go.
  void ClearRouting(LockToken& token) override;
  // Slot 5: delay compensation, device configuration and the routing graph.
  void Rebuild(LockToken& token) override;
  // The playback engine's mixer-levels command: send, gain and pan of every
  // route without a rebuild.
  void ApplyMixerLevels();
  // A track made by the recording commit takes its effect-chain host's delays.
  void InheritHostDelay(Track& track);
  // Slot 7: the live MIDI input routes let go of a device's node.
  void ForgetDevice(LockToken& token, StreamBuffer* deviceNode) override;
  // Slot 8: the players take up new routes and mute states.
  virtual void RefreshTrackStates(LockToken& token) {}
  // Slot 9.
  virtual bool IsRecording() const noexcept { return false; }

  // A ring node for a sound player or a recording tap: a retired one of
  // the same layout, format and capacity in frames (newest first), else a
  // new one with its message queue.
  std::unique_ptr<LockedRingBuffer> AcquireRingNode(ChannelLayout layout, std::int32_t format, std::int32_t capacity);
  // The capacity of a sound player's ring: two seconds at the rate, which
  // ride out the disk and an engine thread that feeds every few tens of
  // milliseconds. An offline render that feeds the players before every
  // cycle (FeedSoundPlayers) says so, and its rings hold a few blocks:
  // what the feeding writes is then still in the processor's caches when
  // the cycle reads it, where two seconds of 64 rings would pass through
  // main memory.
  std::int32_t SoundRingFrames() const noexcept;
  // Engine thread, before the routing is built: whether an offline render
  // feeds the sound players before every cycle.
  void SetFeedingEveryCycle(bool everyCycle) noexcept { feedingEveryCycle_ = everyCycle; }
  // The capacity of a recording tap's ring: two seconds at the rate, as
  // the commit reads it only between chunks.
  static std::int32_t TapRingFrames(std::int32_t rate) noexcept { return 2 * rate; }
  // A sound player or recording tap gives its ring node back for reuse.
  void RetireRingNode(std::unique_ptr<LockedRingBuffer> ring);
  // Engine thread, when the routing is built: the retired rings are topped
  // up with one ring, configured and with its pages present, per track and
  // shape of the sounds its events play, so that a sound player starting
  // during playback takes a ring instead of making one. The idle passes
  // keep that many.
  void PrepareRingNodes(LockToken& token, Arrangement& arrangement);
  // How a sound player's ring node is configured: no block, no meter.
  static StreamBufferSettings SoundRingSettings(std::int32_t rate, std::int32_t blockSize) noexcept;

  // The playback engine's routing event, set at the end of every rebuild.
  void SetRebuildEvent(WaitableEvent* event) noexcept { rebuildEvent_ = event; }
  WaitableEvent* RebuildEvent() const noexcept { return rebuildEvent_; }

  // Microseconds the players run ahead of the audio; other threads read it.
  std::int32_t Lead() const noexcept { return lead_.load(std::memory_order_acquire); }

  RecordPool<NoteOffRecord>& FreeNoteOffs() noexcept { return freeNoteOffs_; }
  RecordPool<SentControllerRecord>& FreeControllers() noexcept { return freeControllers_; }
  std::size_t RetiredRingCount() const noexcept { return retiredRings_.size(); }
  EngineMessagePool& MessagePool() noexcept { return messagePool_; }

  // The loader of hosted instances (none: no track has a device instance).
  void SetInstances(RoutingInstances* instances) noexcept { instances_ = instances; }
  RoutingInstances* Instances() const noexcept { return instances_; }
  std::int32_t MaximumLatency() const noexcept { return maximumLatency_; }
  bool AudioCapture() const noexcept { return audioCapture_; }
  // The track's route of this core, or null.
  TrackRoute* RouteOf(const Track& track) const noexcept;

  // The views' meter reads and hold resets (GUI thread). Each holds the
  // routing lock for the copy only and merely tries it: while a rebuild or
  // a device change holds it, a reading keeps what the caller passed and
  // returns true, and a reset does nothing.
  //
  // One channel of the meter the track's route shows (its output node's,
  // else its fader's, else its mix's); zeros and false when the track has
  // no metered route or the channel is beyond the meter's count.
  bool ReadTrackMeter(const Track& track, std::int32_t channel, ChannelMeterReading& reading) const noexcept;
  // Clears the held peaks of the track's own channels (no more than its
  // meter has).
  void ResetTrackHolds(const Track& track) noexcept;
  // One device input channel of the audio engine's input meter; zeros and
  // false without device inputs or for a channel beyond them.
  bool ReadInputMeter(std::int32_t channel, ChannelMeterReading& reading) const noexcept;
  // Clears the held peak of one device input channel, or of all with a
  // negative channel; a channel beyond the inputs changes nothing.
  void ResetChannelHolds(std::int32_t channel) noexcept;
  const IntrusiveList<TrackRoute, TrackRouteListTag>& Routes() const noexcept { return routes_; }
  const IntrusiveList<DeviceRecord, DeviceRecordTag>& DeviceRecords() const noexcept { return deviceRecords_; }
  StreamBuffer* BusNode(std::size_t index) const noexcept {
    return index < kBusNodes ? busNodes_[index].get() : nullptr;
  }
  // MIDI: port lookup in the device set (-1 when none), the input routes
  // of the MIDI input thread, preset chase and controller output on ports.
  std::int32_t FindInputPort(const DeviceMap& mapping) const;
  std::int32_t FindOutputPort(const DeviceMap& mapping) const;
  MidiPortQueue* OutputQueue(std::int32_t port) const noexcept;
  void BuildInputRoutes(LockToken& token);
  void ClearInputRoutes(LockToken& token);
  void ReleaseHeldInputNotes();
  void ChasePresetOnPort(LockToken& token, std::int64_t time, std::int32_t port, const DeviceMap& mapping,
                         const Preset* preset);
  void ApplyPresetChanges(LockToken& token);
  // True when a message went to a MIDI port.
  bool SendController(LockToken& token, std::int64_t time, EventPlayer* player, const Track* track,
                      const DeviceMap* mapping, const Preset* preset, const Parameter* parameter, std::int32_t value,
                      std::uint32_t trackTag);
  void RecordPortMessage(std::int64_t time, EventPlayer* player, std::int32_t port, std::uint32_t trackTag);
  // Hosted devices: the loaded instance a track plays through (that of the
  // first track up the effect chain with a device mapping; null while none
  // is loaded or it failed), a MIDI message for its port at an engine time
  // (a player's when given, else the core's clock), and the chase of the
  // track's preset on it.
  HostedDevice* FindDeviceInstance(LockToken& token, const Track& track) const;
  EngineMessage* NewDeviceMessage(const HostedDevice& device, std::int64_t time, const EventPlayer* player);
  void ChasePresetOnDevice(LockToken& token, HostedDevice& device, const Track& track, const DeviceMap& mapping,
                           const Preset* preset);
  std::size_t PresetWatchCount() const noexcept { return presetWatches_.size(); }

  Signal RoutingChanged;
  Signal PresetsChanged;
  Signal Rebuilt;

 protected:
  WaitableEvent* rebuildEvent_ = nullptr;
  std::unique_ptr<StreamBuffer> busNodes_[kBusNodes];
  RoutingInstances* instances_ = nullptr;
  IntrusiveList<TrackRoute, TrackRouteListTag> routes_;  // in track order
  IntrusiveList<DeviceRecord, DeviceRecordTag> deviceRecords_;
  TrackRoute* levelTable_[64] = {};
  bool audioCapture_ = false;
  std::int32_t maximumLatency_ = 0;
  std::atomic<std::int32_t> lead_{0};
  EngineMessagePool messagePool_;
  RecordPool<NoteOffRecord> freeNoteOffs_;
  RecordPool<SentControllerRecord> freeControllers_;
  std::vector<std::unique_ptr<LockedRingBuffer>> retiredRings_;  // oldest first
  std::size_t preparedRings_ = 0;  // the retired rings the last routing build asked for
  bool feedingEveryCycle_ = false;
  std::vector<std::unique_ptr<PresetWatch>> presetWatches_;

 private:
  void BuildRouting(LockToken& token, Arrangement& arrangement);
  void CompensateDelays(LockToken& token, Arrangement& arrangement);
  void ConfigureDevices(LockToken& token, Arrangement& arrangement);
  void RecordDevice(LockToken& token, Track& track);
  void BuildRoute(LockToken& token, Arrangement& arrangement, Track& track, TrackRoute*& cursor, int& lowest,
                  float panLawGain);
  StreamBuffer* BusNodeFor(std::int32_t index, float panLawGain);
  void ApplyLevels(TrackRoute& route, Track& track, bool fromBuild);
  void DestroyRoutes() noexcept;
  void DestroyDeviceRecords() noexcept;
  void ListenForRoutingChanges(Arrangement* arrangement);
  // Routes with held notes move to their port's held list, the others go;
  // the preset watches go too. With `keepLocked` every port stays locked.
  void SetInputRoutesAside(bool keepLocked);
  // The watch of a hosted device's preset listens to its name as well.
  void AddPresetWatch(const Track& track, const Preset& preset, bool withName);
};
