#pragma once
// The playback engine's status block for the interfaces dialog: the output
// device's kind, the device names, bit depths, latencies, the rate, block
// size and engine format. All zero while no audio engine is open.

#include <cstdint>

struct EngineStatus {
  static constexpr int kNameCapacity = 256;  // at most 255 used, zero-terminated

  std::uint32_t outputDeviceKind = 0;
  // "input/output" when there is an input device, else the output's name.
  wchar_t deviceNames[kNameCapacity] = {};
  std::int32_t inputBits = 0;   // negative: floating point; 0: none reported
  std::int32_t outputBits = 0;
  std::int32_t inputLatency = 0;   // frames; -1 when the device is missing
  std::int32_t outputLatency = 0;
  std::int32_t sampleRate = 0;
  std::int32_t blockSize = 0;
  std::int32_t engineFormat = 0;  // 1 = float64
};
