#include "devices/surfaces/mme_surface_output.h"

#include "devices/midi/mme_midi_port.h"

const std::wstring& MmeSurfaceOutput::InterfaceName() const noexcept { return port_.GetName(); }

void MmeSurfaceOutput::QueueShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  port_.QueueShortMessage(0, status, data1, data2);
}

void MmeSurfaceOutput::QueueBytes(std::unique_ptr<std::uint8_t[]> data, std::uint32_t length) {
  port_.QueueSysEx(0, std::move(data), length);
}
