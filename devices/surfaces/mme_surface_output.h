#pragma once
// A surface's output over one of the engine's multimedia MIDI output ports:
// every message goes out with time 0 (due at once).

#include "devices/surfaces/surface_midi_output.h"

class MmeMidiPort;

class MmeSurfaceOutput final : public SurfaceMidiOutput {
 public:
  explicit MmeSurfaceOutput(MmeMidiPort& port) noexcept : port_(port) {}

  const std::wstring& InterfaceName() const noexcept override;
  void QueueShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
  void QueueBytes(std::unique_ptr<std::uint8_t[]> data, std::uint32_t length) override;

 private:
  MmeMidiPort& port_;
};
