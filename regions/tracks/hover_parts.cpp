/*
 * Computes where the handles of an event box lie, the pixel row of its volume line, and the
 * readout texts. Handle sizes follow from the content height, and the volume band is laid around
 * the row that VolumeLineY derives from GainCurveValue.
 */
#include "regions/tracks/hover_parts.h"

#include <algorithm>
#include <cmath>
#include <fmt/xchar.h>

namespace {

constexpr std::int64_t kUnity = 0x80000000LL;

}  // namespace

std::int64_t GainCurveValue(std::int32_t gain) noexcept {
  if (gain >= 0) return kUnity;
  // Hundredths of a decibel over 2000 are the amplitude's power of ten: -600 gives 10^-0.3 =
  // 0.501, whose cube root is about 0.794.
  return static_cast<std::int64_t>(std::cbrt(std::pow(10.0, gain / 2000.0)) * 2147483648.0);
}

int VolumeLineY(const Rect& content, std::int32_t gain) noexcept {
  const std::int64_t value = GainCurveValue(gain);
  // The divisor is one above unity, so a full gain at height 100 yields 99 and the line lies on
  // the content's top row, not one above it.
  return content.Bottom() - static_cast<int>(static_cast<std::int64_t>(content.height) * value / 0x80000001LL) - 1;
}

HoverParts ComputeHoverParts(const HoverBox& in, int minimumRowHeight) noexcept {
  HoverParts parts;
  const Rect& c = in.content;
  if (c.height < minimumRowHeight) return parts;
  const int e = std::clamp(c.height / 5, 5, 10);
  const int bottom = c.Bottom();
  const int left = in.box.x;
  const int right = in.box.Right() - e;
  auto& r = parts.rects;
  if (in.fades) {
    r[kFadeInHandle] = {in.fadeInX, c.y, e, e};
    r[kFadeOutHandle] = {in.fadeOutX - e + 1, c.y, e, e};
    parts.volumeY = VolumeLineY(c, in.gain);
    // The band is odd so that it centres on the volume row: e = 8 gives 5, two rows on either
    // side.
    const int band = 2 * (e / 3) + 1;
    r[kVolumeHandle] = {in.fadeInX, parts.volumeY - band / 2, r[kFadeOutHandle].Right() - in.fadeInX, band};
  }
  if (!in.sound) {
    r[kLeftUpperHandle] = {left, bottom - 2 * e - 1, e, e};
    r[kRightUpperHandle] = {right, bottom - 2 * e - 1, e, e};
  }
  r[kLeftLowerHandle] = {left, bottom - e, e, e};
  r[kRightLowerHandle] = {right, bottom - e, e, e};
  const int barWidth = in.box.width - 2 * e - 4;
  if (in.composite && barWidth > 0) r[kNameBar] = {left + e + 2, bottom - e, barWidth, e};
  return parts;
}

std::wstring GainReadout(std::int32_t gain) { return fmt::format(L"{:.2f} dB", gain / 100.0); }
std::wstring StretchReadout(double factor) { return fmt::format(L"Stretch: {:.2f}", factor); }

std::wstring LengthReadout(double t) {
  if (t >= 100) return fmt::format(L"{:.1f} s", t);
  if (t >= 10) return fmt::format(L"{:.2f} s", t);
  if (t >= 1) return fmt::format(L"{:.3f} s", t);
  return fmt::format(L"{:.1f} ms", t * 1000);
}
