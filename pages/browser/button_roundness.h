#pragma once
// The browser's buttons follow the program's button roundness: the face's
// corner roundness in percent, and the corner radius r = B × roundness /
// 700 (integer) that widens the rounded ends of the header's buttons.

#include <cstdint>
#include <functional>

inline constexpr std::int32_t kBuiltButtonRoundness = 20;

// The source's roundness; the built one without a source.
inline std::int32_t ButtonRoundnessFrom(const std::function<std::int32_t()>& source) {
  return source ? source() : kBuiltButtonRoundness;
}

inline std::int32_t BrowserCornerRadius(std::int32_t buttonSize, std::int32_t roundness) {
  return buttonSize * roundness / 700;
}
