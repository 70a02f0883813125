#pragma once
// The port of a ReWire device: at the start of each cycle it marks the
// channels the cycle reads as requested in the device's drive and turns the
// MIDI messages posted to it that fall into the block into the drive's MIDI
// events (at most 1024; a note-on of velocity 0 goes as a note-off of
// velocity 64). Rendering is the common port's.

#include <cstdint>

#include "devices/hosting/device_port.h"
#include "devices/hosting/ports/device_port_input.h"
#include "devices/hosting/ports/device_port_target.h"

class ReWireDevice;
struct ReWireDeviceRecord;

class ReWireDevicePort final : public DevicePort {
 public:
  ReWireDevicePort(ReWireDevice& device, std::int32_t format, ChannelLayout layout);

  void BeginCycle(const CycleStart& cycle) noexcept override;
  // The cycle start asks the host's shared record for channels.
  bool BeginsCycleOnAnyThread() const noexcept override { return false; }

 private:
  // The device's drive as the block input sees it: no controller resets,
  // no parameters.
  class Target final : public DevicePortTarget {
   public:
    explicit Target(ReWireDevice& device) noexcept : device_(device) {}
    bool WantsMidi() const noexcept override { return false; }
    bool IsFailed() const noexcept override;
    DeviceResetRequests TakeResetRequests() noexcept override;
    std::uint32_t TransportSequenceSeen() const noexcept override;
    void SetTransportSequenceSeen(std::uint32_t sequence) noexcept override;
    void ClearEvents() noexcept override;
    std::int32_t SharedEventsUsed() const noexcept override { return 0; }
    bool AppendMidiEvent(std::int32_t deltaFrames, const MidiMessageBytes& bytes) noexcept override;
    bool IsParameterInEdit(std::int32_t /*index*/) const noexcept override { return false; }
    void SetQueuedParameter(std::int32_t /*index*/, float /*value*/) noexcept override {}

   private:
    ReWireDeviceRecord* Record() const noexcept;
    ReWireDevice& device_;
  };

  void RequestChannels(const CycleStart& cycle) noexcept;

  ReWireDevice& device_;
  Target target_;
  DevicePortInput input_;
};
