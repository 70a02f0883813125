#pragma once
// The output side of a MIDI interface as a surface sees it: its name and
// two ways to queue bytes that are due at once. The engine's output ports
// stand behind it (MmeSurfaceOutput); tests may record instead.

#include <cstdint>
#include <memory>
#include <string>

class SurfaceMidiOutput {
 public:
  virtual ~SurfaceMidiOutput() = default;

  virtual const std::wstring& InterfaceName() const noexcept = 0;
  // A three-byte channel message.
  virtual void QueueShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
  // Any other byte stream (SysEx, running-status batches) as one buffer.
  virtual void QueueBytes(std::unique_ptr<std::uint8_t[]> data, std::uint32_t length) = 0;
};
