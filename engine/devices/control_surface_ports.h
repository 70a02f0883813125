#pragma once
// What the engine's device set and MIDI input thread need of the control
// surfaces: the input and output port names of each surface slot, whether
// the surfaces are active, and the calls that connect them to the ports.
// The control-surface manager implements it.

#include <cstddef>
#include <cstdint>
#include <string>

class MmeMidiPort;

class ControlSurfacePorts {
 public:
  static constexpr int kSlots = 8;

  virtual ~ControlSurfacePorts() = default;

  // Empty names: the slot uses no port in that direction.
  virtual std::wstring InputName(int slot) const = 0;
  virtual std::wstring OutputName(int slot) const = 0;
  virtual bool IsActive() const = 0;
  // After an open gave some slot a port: the surfaces connect again.
  virtual void PostReconnect() = 0;
  // Before the output port closes: every surface whose output name is the
  // port's says goodbye on it and forgets it (the engine then flushes it).
  virtual void OutputGoes(MmeMidiPort& port) = 0;
  // A complete message from a surface input (a channel message of 2 or 3
  // bytes, or a SysEx when `sysEx`); true when a surface consumed it.
  virtual bool ReceiveMidi(const std::wstring& portName, const std::uint8_t* bytes, std::size_t length,
                           bool sysEx) = 0;
  // The MIDI input thread's pass: the surfaces queue what they have for
  // this output port (the thread flushes the port afterwards).
  virtual void FlushOutput(MmeMidiPort& port) = 0;
};
