#pragma once
// The handles of the event box under the pointer in the Tracks pane: the
// volume band and the fade handles of a sound box, the four corner handles
// and the name bar of a composite track's box, where each lies for a box,
// and the texts of the readouts they show.

#include <array>
#include <cstdint>
#include <string>

#include "gui/geometry/rect.h"
#include "model/events/fade_envelope.h"

enum HoverPart : int {
  kNoHoverPart = -1,
  kVolumeHandle = 0,
  kFadeInHandle = 1,
  kFadeOutHandle = 2,
  kLeftUpperHandle = 3,
  kRightUpperHandle = 4,
  kLeftLowerHandle = 5,
  kRightLowerHandle = 6,
  kNameBar = 7,
};
inline constexpr int kHoverPartCount = 8;

// What the handles of a box depend on.
struct HoverBox {
  Rect box;
  // Below the header when headers show.
  Rect content;
  bool sound = false;
  // A sound box with a source whose track does not bounce: volume and fades.
  bool fades = false;
  bool composite = false;
  // The pixels of the fade-in end and the fade-out start (the box's edges
  // without fades).
  int fadeInX = 0;
  int fadeOutX = 0;
  // Hundredths of a decibel.
  std::int32_t gain = 0;
  // With fades: the envelope's times in the edited object's time.
  FadeEnvelopeTimes envelope;
};

struct HoverParts {
  // Empty rectangles for the parts a box does not have.
  std::array<Rect, kHoverPartCount> rects{};
  int volumeY = 0;
  bool Has(int part) const noexcept { return rects[static_cast<std::size_t>(part)].width > 0; }
};

// The gain as a curve value: 0x80000000 (unity) for gains of 0 dB and more,
// else the cube root of the amplitude times 2^31.
std::int64_t GainCurveValue(std::int32_t gain) noexcept;
// The pixel row of the volume line in a content rectangle.
int VolumeLineY(const Rect& content, std::int32_t gain) noexcept;

// The parts of a box whose content is at least the minimum row height
// high; none for lower boxes.
HoverParts ComputeHoverParts(const HoverBox& box, int minimumRowHeight) noexcept;

// Readouts: the gain ("-6.00 dB") and a length in seconds ("150.0 s",
// "12.35 s", "1.500 s", "500.0 ms").
std::wstring GainReadout(std::int32_t gain);
std::wstring LengthReadout(double seconds);
// A stretch drag's factor ("Stretch: 1.50").
std::wstring StretchReadout(double factor);
