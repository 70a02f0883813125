#pragma once
// The control surfaces as the engine's device set and MIDI input thread
// meet them: the manager's port names per slot, its active flag, and the
// calls that hand the surfaces their input and let them write to their
// output ports. The engine reads the names when it opens its devices; the
// settings change only before the devices are opened again.

#include "engine/devices/control_surface_ports.h"

class ControlSurfaceManager;

class ProgramSurfacePorts final : public ControlSurfacePorts {
 public:
  explicit ProgramSurfacePorts(ControlSurfaceManager& manager) noexcept : manager_(manager) {}

  std::wstring InputName(int slot) const override;
  std::wstring OutputName(int slot) const override;
  bool IsActive() const override;
  void PostReconnect() override;
  void OutputGoes(MmeMidiPort& port) override;
  bool ReceiveMidi(const std::wstring& portName, const std::uint8_t* bytes, std::size_t length, bool sysEx) override;
  void FlushOutput(MmeMidiPort& port) override;

 private:
  ControlSurfaceManager& manager_;
};
