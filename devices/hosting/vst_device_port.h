#pragma once
// The port of a VST plug-in instance: at the start of each cycle it empties
// the instance's event list, applies the transport-reset rules and turns
// the parameter changes and MIDI messages posted to it that fall into the
// block into parameter calls and MIDI events from the shared pool
// (DevicePortInput); rendering is the common port's.

#include <cstdint>

#include "devices/hosting/device_port.h"
#include "devices/hosting/ports/device_port_input.h"
#include "devices/hosting/ports/device_port_target.h"

class MidiEventPool;
class VstPluginInstance;

class VstDevicePort final : public DevicePort {
 public:
  VstDevicePort(VstPluginInstance& device, std::int32_t format, ChannelLayout layout);

  void BeginCycle(const CycleStart& cycle) noexcept override;

 private:
  // The instance as the block input sees it.
  class Target final : public DevicePortTarget {
   public:
    Target(VstPluginInstance& device, MidiEventPool& pool) noexcept : device_(device), pool_(pool) {}
    bool WantsMidi() const noexcept override;
    bool IsFailed() const noexcept override;
    DeviceResetRequests TakeResetRequests() noexcept override;
    std::uint32_t TransportSequenceSeen() const noexcept override;
    void SetTransportSequenceSeen(std::uint32_t sequence) noexcept override;
    void ClearEvents() noexcept override;
    std::int32_t SharedEventsUsed() const noexcept override;
    bool AppendMidiEvent(std::int32_t deltaFrames, const MidiMessageBytes& bytes) noexcept override;
    bool IsParameterInEdit(std::int32_t index) const noexcept override;
    void SetQueuedParameter(std::int32_t index, float value) noexcept override;

    MidiEventPool& Pool() const noexcept { return pool_; }

   private:
    VstPluginInstance& device_;
    MidiEventPool& pool_;
  };

  Target target_;
  DevicePortInput input_;
};
