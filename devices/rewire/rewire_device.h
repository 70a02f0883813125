#pragma once
// One device of the ReWire connection hosted like a plug-in: no inputs, an
// output per audio channel of the device, rendered by driving the device
// once per cycle straight into the output buffers; its MIDI output is
// passed on and its editor is the device's panel application.

#include <cstdint>
#include <string>

#include "devices/hosting/hosted_device.h"

class ReWireHost;

class ReWireDevice final : public HostedDevice {
 public:
  // The device must be open in the host. At most 256 channels are used.
  ReWireDevice(ReWireHost& host, std::int32_t deviceIndex, std::wstring name, std::int32_t channels);
  ~ReWireDevice() override;

  // Takes the device's buffers away from the host's drives, then the base.
  void Unload() override;
  bool HasEditor() override { return true; }
  bool IsEditorOpen() override;
  bool OpenEditor() override;
  bool CloseEditor() override;
  void SetTimeOffset() override;
  // Follows the engine's rate and block size; format and layouts are the
  // device's own.
  void Configure(HostedEngine* engine, std::int32_t format, ChannelLayout input, ChannelLayout output) override;
  void Process(const AudioBlock& input) override;
  bool PopOutputEvent(OutputEvent& event) override;

  std::int32_t DeviceIndex() const noexcept { return deviceIndex_; }
  const std::wstring& DeviceName() const noexcept { return name_; }
  ReWireHost& Host() const noexcept { return host_; }

 private:
  // Puts the output buffers into the device's record (both locks held or
  // no drive possible).
  void PublishBuffers() noexcept;

  ReWireHost& host_;
  std::int32_t deviceIndex_;
  std::wstring name_;
};
