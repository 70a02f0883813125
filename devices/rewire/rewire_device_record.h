#pragma once
// What the ReWire host keeps for one device of the ReWire engine: the
// engine's description of it, its handle while open, the records of a
// drive, the MIDI it sends back, its MIDI event targets and what the audio
// cycle marks in it.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/hosting/instances/instance_request.h"
#include "devices/rewire/rewire_abi.h"
#include "devices/rewire/rewire_midi_ring.h"

// One (bus, channel) of a device that takes MIDI events.
struct ReWireEventChannel {
  struct Controller {
    char name[16] = {};
    char description[16] = {};
  };
  std::uint8_t bus = 0;
  std::uint8_t channel = 0;
  std::uint8_t instrument = 0;  // the channel plays an instrument
  char name[16] = {};
  std::uint8_t details[28] = {};
  std::array<Controller, kReWireControllers> controllers = {};
};

struct ReWireDeviceRecord {
  ReWireDeviceRecord();
  ReWireDeviceRecord(const ReWireDeviceRecord&) = delete;
  ReWireDeviceRecord& operator=(const ReWireDeviceRecord&) = delete;

  // The channel count the engine reported, bounded by the 256 channels a
  // drive can carry.
  std::int32_t ChannelCount() const noexcept;
  bool IsOpen() const noexcept { return handle.load(std::memory_order_acquire) != 0; }
  // The event-channel record of a bus and channel, or null.
  const ReWireEventChannel* EventChannelAt(std::int32_t bus, std::int32_t channel) const noexcept;
  void ClearEventTargets() noexcept;

  ReWireDeviceInfo info = {};
  std::atomic<ReWireHandle> handle{0};

  ReWireDriveInput driveInput;
  std::array<ReWireEvent, kReWireInputEventCapacity> inputEvents = {};
  // The events the port put into inputEvents for the next drive.
  std::uint32_t inputEventCount = 0;
  ReWireDriveOutput driveOutput;
  // Room for the events a drive returns, made when the device opens.
  std::unique_ptr<ReWireEvent[]> outputEvents;
  std::uint32_t outputCapacity = 0;
  // Where the device renders its channels: the device's output buffers.
  // Put into the drive input before every drive.
  std::array<float*, kReWireMaxChannels> channelBuffers = {};

  ReWireMidiRing midiOut;

  // Bus × 16 + channel: 0, or the 1-based index into eventChannels.
  std::array<std::int32_t, kReWireMaxBuses * kReWireChannelsPerBus> eventTargets = {};
  std::vector<std::unique_ptr<ReWireEventChannel>> eventChannels;

  std::atomic<std::int32_t> timeOffset{0};
  // One above the highest channel the cycle asked for; 0 when none.
  std::atomic<std::int32_t> highestRequestedChannel{0};
  std::atomic<bool> panelLaunched{false};
  // Held by a drive (tried only) and by closing.
  std::mutex driveLock;

  // The transport requests of this cycle's drives.
  TransportRequest requests;
  // The transport of the previous drive.
  bool wasPlaying = false;
  std::int32_t lastPosition = 0;
};

inline bool TestBit(const std::uint32_t* bits, std::uint32_t index) noexcept {
  return (bits[index / 32] >> (index % 32) & 1u) != 0;
}
inline void SetBit(std::uint32_t* bits, std::uint32_t index) noexcept { bits[index / 32] |= 1u << (index % 32); }
