#pragma once
// The MIDI and audio interfaces the user has chosen: which MIDI ports are
// opened and how, which audio interfaces are used with which channels, and
// the buffer, clock and sample-rate settings. The application keeps one
// (the [Interfaces] section of the setup file); the interfaces dialog edits
// a copy and the engine re-opens its devices with a copy.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MidiInputEntry {
  std::wstring name;
  bool ignoreDriverStamps = true;
  // Transport messages (Start, Continue, Stop, machine control) from this
  // input move the transport only when on; machine control only for this
  // device id or the all-call id 0x7F.
  bool remoteTransport = false;
  std::uint8_t mmcDeviceId = 0x7F;

  friend bool operator==(const MidiInputEntry&, const MidiInputEntry&) = default;
};

struct MidiOutputEntry {
  std::wstring name;
  bool mtc = false;
  bool timingClock = false;
  // Belongs to the code that opens the outputs; the setup file keeps no copy.
  bool openFlag = false;

  friend bool operator==(const MidiOutputEntry&, const MidiOutputEntry&) = default;
};

// The MTC frame rates, by the code stored in InterfaceSettings.
enum MtcFrameRate : std::uint8_t {
  kMtc24 = 0,
  kMtc25 = 1,
  kMtc2997 = 2,
  kMtc30 = 3,
};

// 128 channels, bit n of byte n / 8 for channel n (the layout of the
// devices' ChannelMask).
using ChannelMaskBytes = std::array<std::uint8_t, 16>;

constexpr ChannelMaskBytes AllChannelsMask() noexcept {
  ChannelMaskBytes mask{};
  for (auto& byte : mask) byte = 0xFF;
  return mask;
}

struct InterfaceSettings {
  std::vector<MidiInputEntry> midiInputs;
  std::vector<MidiOutputEntry> midiOutputs;
  std::uint8_t mtcFrameRate = kMtc24;
  std::vector<std::wstring> audioInterfaces;
  ChannelMaskBytes inputChannelMask = AllChannelsMask();
  ChannelMaskBytes outputChannelMask = AllChannelsMask();
  std::int32_t waveBufferSize = 2048;
  std::int32_t asioClockSource = 0;
  std::int32_t defaultSampleRate = 44100;

  // Grows the list of audio interfaces to index + 1 names when it is shorter
  // (the new ones empty) and stores the name there; true when it differed.
  bool SetAudioInterface(std::size_t index, const std::wstring& name);

  friend bool operator==(const InterfaceSettings&, const InterfaceSettings&) = default;
};
