#pragma once
// One control surface as the setup names it: the MIDI interfaces it listens
// to and writes to, and the first mixer channel it shows within its bank
// (0 makes it a main unit, anything else an extension of the main unit
// before it).

#include <cstdint>
#include <string>

struct SurfaceSettings {
  std::wstring inputInterface;
  std::wstring outputInterface;
  std::int32_t channelOffset = 0;

  bool IsEmpty() const noexcept { return inputInterface.empty() && outputInterface.empty(); }
  bool IsMainUnit() const noexcept { return channelOffset == 0; }
  friend bool operator==(const SurfaceSettings&, const SurfaceSettings&) = default;
};
