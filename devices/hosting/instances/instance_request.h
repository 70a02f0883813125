#pragma once
// What a caller asks the instance library for, and the transport requests
// that ReWire devices send to the program.

#include <cstdint>
#include <string>

#include "engine/streams/channel_layout.h"

struct InstanceRequest {
  std::wstring path;
  // The plug-in wanted inside a shell plug-in; 0 when none.
  std::int32_t shellId = 0;
  // The sharing key; a negative key asks for an instance of its own.
  std::int32_t key = 0;
  std::int32_t sampleRate = 0;    // 0: 44100
  std::int32_t blockSize = 0;     // 0: 256
  std::int32_t sampleFormat = 0;  // 0 float32, nonzero float64
  // Forced on the plug-in when opened; 0 keeps the plug-in's own.
  ChannelLayout inputLayout = 0;
  ChannelLayout outputLayout = 0;
};

namespace transport_request {
inline constexpr std::uint32_t kStop = 0x1;
inline constexpr std::uint32_t kPlay = 0x2;
inline constexpr std::uint32_t kReposition = 0x4;
inline constexpr std::uint32_t kLoopOff = 0x8;
inline constexpr std::uint32_t kLoopOn = 0x10;
inline constexpr std::uint32_t kLoopStart = 0x20;
inline constexpr std::uint32_t kLoopEnd = 0x40;
inline constexpr std::uint32_t kSignature = 0x80;
inline constexpr std::uint32_t kTempo = 0x100;
inline constexpr std::uint32_t kFurther = 0x200;
}  // namespace transport_request

// Positions in quarter notes, tempo in beats per minute.
struct TransportRequest {
  std::uint32_t bits = 0;
  std::uint8_t numerator = 0;
  std::uint8_t denominator = 0;
  std::uint8_t further[2] = {};
  double position = 0.0;
  double loopStart = 0.0;
  double loopEnd = 0.0;
  double tempo = 0.0;
};
