#pragma once
// What the Sound Event Properties fields mean: fade times in tenths of a
// millisecond at the owner's sample rate, the field values rounded the way
// the fields show them, and the four points of the fade previews.

#include <array>
#include <cstdint>

// Tenths of a millisecond as the fields hold fade times: 0 .. 3,600,000 ms.
inline constexpr std::uint32_t kMaxFadeTenths = 36000000;

// A fade length in frames as tenths of a millisecond, rounded to the
// nearest; 0 for a rate of 0 or a negative length.
std::uint32_t FadeTenthsOf(std::int64_t frames, std::int32_t rate) noexcept;
// Tenths of a millisecond as frames, rounded to the nearest.
std::int64_t FadeFramesOf(std::uint32_t tenths, std::int32_t rate) noexcept;
// A fade time typed in milliseconds as tenths: rounded to the nearest
// tenth, held to 0 .. kMaxFadeTenths.
std::uint32_t FadeTenthsFromMilliseconds(double milliseconds) noexcept;

// One point of a fade preview: its time in frames of the sound and the
// length of its curve handle in frames.
struct FadePreviewPoint {
  std::int64_t time = 0;
  std::int64_t handle = 0;
  friend bool operator==(const FadePreviewPoint&, const FadePreviewPoint&) = default;
};

// The fade-in runs from point 0 to point 1, the fade-out from point 2 to
// point 3; the fade-out never starts before the fade-in ends. Curve values
// are percentages of the fade's length.
struct FadePreview {
  std::array<FadePreviewPoint, 4> points;
  std::int64_t FadeInLength() const noexcept { return points[1].time - points[0].time; }
  std::int64_t FadeOutLength() const noexcept { return points[3].time - points[2].time; }
};

struct SoundEventShape {
  std::int64_t offset = 0;  // into the sound
  std::int64_t length = 0;
  std::int64_t fadeIn = 0;
  std::int64_t fadeOut = 0;
  std::uint8_t fadeInCurve[2] = {0, 0};
  std::uint8_t fadeOutCurve[2] = {0, 0};
};

FadePreview PlanFadePreview(const SoundEventShape& shape) noexcept;

// A curve value dragged in a preview: the value at the press moved by the
// pointer's way across the preview (width pixels are 100 %), up or down,
// held to 0 .. 100.
int DraggedCurveValue(int pressValue, int dx, int width, bool rising) noexcept;
