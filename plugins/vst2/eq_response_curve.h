#pragma once

// The record through which the host's equaliser editor reads the response
// of the running filters (the address is answered by vendor request
// 0x01664500). The layout is shared with the host: 40 bytes, 64-bit
// pointers. The integer fields are atomics of the same size, since the
// host's GUI thread polls them while the audio thread writes them.

#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr std::int32_t kEqRequestResponseCurve = 0x01664500;
constexpr std::int32_t kEqRequestMagnitude = 0x02664500;
constexpr std::int32_t kEqRequestMagnitudeAndPhase = 0x03664500;

constexpr int kEqResponseCapacity = 512;

struct EqResponseCurve {
  std::atomic<std::int32_t> serial{1};
  std::atomic<std::int32_t> parametersChanged{0};
  std::atomic<std::int32_t> magnitudeDirty{1};
  std::atomic<std::int32_t> phaseDirty{1};
  std::atomic<std::int32_t> pointCount{kEqResponseCapacity};
  std::int32_t reserved = 0;
  float* magnitude = nullptr;  // dB at each grid point
  float* phase = nullptr;      // radians at each grid point
};

static_assert(sizeof(std::atomic<std::int32_t>) == 4 && std::atomic<std::int32_t>::is_always_lock_free);
static_assert(offsetof(EqResponseCurve, pointCount) == 16 && offsetof(EqResponseCurve, magnitude) == 24 &&
              offsetof(EqResponseCurve, phase) == 32 && sizeof(EqResponseCurve) == 40);
