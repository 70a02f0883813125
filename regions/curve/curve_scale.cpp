/*
 * Turns a parameter's kind and range into the rows and labels of a scale, and converts between
 * curve values and pixel rows. CurveScaleSourceOf first copies the needed numbers out of a
 * Parameter; BuildCurveScale then picks a builder by kind, so the builders never touch the model.
 * In each builder h places the rows, while u decides how many there are and whether they carry
 * labels.
 */
#include "regions/curve/curve_scale.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "model/devices/parameter.h"

namespace {

// The tables leave out the two ends, since BuildLevelScale adds 0 and -Inf itself.
constexpr int kUpTo90[] = {-18};
constexpr int kUpTo180[] = {-6, -12, -18, -36};
constexpr int kUpTo360[] = {-3, -6, -9, -12, -15, -18, -24, -30, -36, -48, -60};
constexpr int kUpTo720[] = {-1,  -2,  -3,  -4,  -5,  -6,  -8,  -10, -12, -14, -16,
                            -18, -20, -24, -28, -32, -36, -40, -48, -60, -80};
constexpr int kAbove720[] = {-1,  -2,  -3,  -4,  -5,  -6,  -7,  -8,  -9,  -10, -11, -12, -13, -14, -15, -16, -17,
                             -18, -20, -22, -24, -26, -28, -30, -32, -34, -36, -40, -44, -48, -52, -56, -60, -70,
                             -80, -100};

std::span<const int> DecibelTable(int u) {
  if (u <= 90) return kUpTo90;
  if (u <= 180) return kUpTo180;
  if (u <= 360) return kUpTo360;
  if (u <= 720) return kUpTo720;
  return kAbove720;
}

// A level's height follows the cube root of its gain. For -18 dB the gain is about 0.126 and its
// root about 0.501, so with h at 101 the line falls on row 49, near the middle.
void BuildLevelScale(ValueScale& scale, int h, int u) {
  const bool labels = u > 30;
  scale.Add(0, labels ? L"0" : L"");
  for (const int decibels : DecibelTable(u)) {
    const double gain = std::pow(10.0, decibels / 20.0);
    scale.Add(static_cast<int>((1.0 - std::cbrt(gain)) * (h - 1)),
              labels ? fmt::format(L"{:.0f}", double(decibels)) : L"");
  }
  scale.Add(h - 1, labels ? L"-Inf" : L"");
}

// The divisions of a pan or continuous scale.
int HalvingDivisions(int u) {
  if (u < 82) return 2;
  // Doubling until a division is at most 40 keeps n a power of two, so the centre always falls on
  // a line: u of 200 gives 8 divisions and 400 gives 16.
  int n = 4;
  while (u / n > 40) n *= 2;
  return n;
}

void BuildPanScale(ValueScale& scale, int h, int u) {
  scale.Add(0, u > 30 ? L"L" : L"");
  if (u > 20) {
    const int n = HalvingDivisions(u);
    for (int i = 1; i < n; ++i) {
      const bool centre = i == n / 2 && u > 60;
      // The count before Add is the index the centre row is about to get.
      if (centre) scale.highlighted = scale.Count();
      scale.Add(static_cast<int>(std::int64_t{i} * (h - 1) / n), centre ? L"C" : L"");
    }
  }
  scale.Add(h - 1, u > 30 ? L"R" : L"");
}

void BuildContinuousScale(ValueScale& scale, int h, int u) {
  scale.Add(0, u > 30 ? L"1.00" : L"");
  if (u > 20) {
    const int n = HalvingDivisions(u);
    for (int i = 1; i < n; ++i) {
      const bool quarter = u > 60 && (4 * i) % n == 0;
      scale.Add(static_cast<int>(std::int64_t{i} * (h - 1) / n),
                quarter ? fmt::format(L"{:.2f}", double(n - i) / n) : L"");
    }
  }
  scale.Add(h - 1, u > 30 ? L"0.00" : L"");
}

void BuildSteppedScale(ValueScale& scale, const CurveScaleSource& source, int h, int u) {
  // Labels show values less the zero offset: a range of 0 to 127 with an offset of 64 reads -64 to
  // 63.
  const std::int64_t lo = source.from - source.zeroOffset;
  const std::int64_t hi = source.to - source.zeroOffset;
  const std::int64_t def = source.defaultValue - source.zeroOffset;
  const std::int64_t span = hi - lo;
  const std::int64_t k = span + 1;
  const auto rowOf = [&](std::int64_t w) {
    // With fewer rows than steps, neighbouring values share a row; otherwise the steps are spread
    // so that both ends fall exactly on the pane's edge rows. The max keeps a range of a single
    // value from dividing by zero.
    return static_cast<int>(h - 1 < span ? h * (hi - w) / k : (h - 1) * (hi - w) / std::max<std::int64_t>(span, 1));
  };
  // Index 0 is the bottom row, which is added next.
  if (source.from == source.defaultValue) scale.highlighted = 0;
  scale.Add(h - 1, u > 30 ? std::to_wstring(lo) : L"");
  std::int64_t count = 1;
  if (u >= 21) {
    const int e = ScaleIntervals(u);
    // For 128 values, 10 wanted intervals stay 10, 40 become 32, 100 become 64 and 200 become 127,
    // one for each step.
    count = e > span ? span : e >= k / 2 ? k / 2 : std::min<std::int64_t>(e, k / 4);
    // A range of one value arrives here with 0, which the spacing below must not divide by.
    if (count <= 0) count = 1;
  }
  const std::int64_t spacing = u / count;
  for (std::int64_t i = 1; i < count; ++i) {
    const std::int64_t w = lo + k * i / count;
    // The first line at or above the default takes the highlight. If it lies above, a separate row
    // is added for the default, and the index taken just before belongs to that row.
    if (scale.highlighted < 0 && w >= def) {
      scale.highlighted = scale.Count();
      if (def < w) scale.Add(rowOf(def));
    }
    // Lines closer than 40 are labelled only at even places, and the last one before the top stays
    // bare to leave room for the top label.
    const bool labelled = u > 60 && (spacing >= 40 || (i % 2 == 0 && i < count - 1));
    scale.Add(rowOf(w), labelled ? std::to_wstring(w) : L"");
  }
  if (scale.highlighted < 0 && hi == def) scale.highlighted = scale.Count();
  scale.Add(0, u > 30 ? std::to_wstring(hi) : L"");
  scale.FinishHighlight(std::to_wstring(def), spacing <= 21);
}

}  // namespace

int CurveRowOfValue(std::uint32_t value, int h) noexcept {
  // Dividing by one more than full scale keeps the row from reaching -1: with h at 100, full scale
  // gives row 0 and zero gives row 99.
  return static_cast<int>(h - std::int64_t{h} * value / 0x80000001LL - 1);
}

std::uint32_t CurveValueAtRow(int y, int h) noexcept {
  const int row = std::clamp(y, 0, std::max(h - 1, 0));
  // Dividing by h - 1 makes the edge rows exact: the top gives full scale and the bottom gives 0.
  return static_cast<std::uint32_t>(std::int64_t{std::max(h - row - 1, 0)} * kFullCurveValue / std::max(h - 1, 1));
}

CurveScaleSource CurveScaleSourceOf(const Parameter& parameter) {
  CurveScaleSource source;
  source.kind = parameter.GetKind();
  source.from = parameter.GetFrom();
  source.to = parameter.GetTo();
  source.defaultValue = parameter.GetDefault();
  source.zeroOffset = parameter.GetZeroOffset();
  // BuildCurveScale consults the steps only for plug-in parameters, where at most one step means a
  // continuous scale.
  source.steps = parameter.IsPluginParameter() ? parameter.GetCount() : parameter.GetTo() - parameter.GetFrom() + 1;
  return source;
}

ValueScale BuildCurveScale(const CurveScaleSource& source, int h, int u) {
  ValueScale scale;
  if (h <= 0) return scale;
  switch (source.kind) {
    case parameter_kind::kLevel:
    case parameter_kind::kSend: BuildLevelScale(scale, h, u); break;
    case parameter_kind::kPan: BuildPanScale(scale, h, u); break;
    default:
      if (source.kind == parameter_kind::kPlugin && source.steps <= 1)
        BuildContinuousScale(scale, h, u);
      else
        BuildSteppedScale(scale, source, h, u);
  }
  return scale;
}
