#pragma once
// Program, bank and device-mode chase on a MIDI output port: compares what
// a preset asks for with what the port's channel state says the device was
// last sent, and queues only the difference.

#include <cstddef>
#include <cstdint>

class MidiPortQueue;

// How long before a requested time a chase is placed.
constexpr std::int64_t kChaseLeadMicros = 500000;

// A program preset (kinds 2 to 5) as the chase sees it; a bank byte of 255
// is not part of the preset.
struct MidiProgramRequest {
  std::uint8_t program = 0;
  std::uint8_t bankMsb = 255;
  std::uint8_t bankLsb = 255;

  // From a preset kind and its program word (bits 0-6 program, 7-13 bank
  // LSB, 14-20 bank MSB).
  static MidiProgramRequest FromPreset(std::int32_t kind, std::int32_t programWord) noexcept;
};

// A device-mode preset (kind 6): its identity and the SysEx it sends.
struct MidiDeviceModeRequest {
  std::int32_t presetId = 0;
  std::int32_t changeStamp = 0;
  const std::uint8_t* bytes = nullptr;
  std::size_t length = 0;
};

// The time a chase requested at `time` goes out at on the channel: 500 ms
// earlier, but not before the port's quiet time nor before what the
// channel already has queued. The channel's latest time moves there.
std::int64_t PlaceChase(MidiPortQueue& queue, std::uint8_t channel, std::int64_t time);

// Whether the port is in this device mode already.
bool IsDeviceModeCurrent(const MidiPortQueue& queue, std::int32_t presetId, std::int32_t changeStamp) noexcept;

// Kind 6: unless the port is in that mode, the SysEx is queued at the
// placed time and every channel's device state is forgotten. True when
// queued.
bool ChaseDeviceModeOnPort(MidiPortQueue& queue, std::uint8_t channel, std::int64_t time,
                           const MidiDeviceModeRequest& mode);

// Kinds 2 to 5, at an already placed time: unless the channel has the
// program and bank, queues the program change (with its bank selects) in
// the channel's program table and Reset All Controllers a microsecond
// later. True when anything was queued.
bool ChaseProgramOnPort(MidiPortQueue& queue, std::uint8_t channel, std::int64_t placedTime,
                        const MidiProgramRequest& request);
