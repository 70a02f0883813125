// The value texts of parameters, as mixers, racks and curve editors show
// them.
#include <fmt/printf.h>

#include <cmath>
#include <cwchar>

#include "model/devices/parameter.h"

namespace {

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Pan runs from the right (0) over the centre to the left (0x80000000).
std::wstring PanText(std::uint32_t v) {
  if (v == 0) return L"R";
  if (v == kFractionOne) return L"L";
  if (v == kFractionHalf) return L"C";
  const std::int64_t e = static_cast<std::int64_t>(v) * 201 / 0x80000001LL;
  if (v < kFractionHalf) return e == 0 ? L"R99" : Widen(fmt::sprintf("R%02d", 100 - e));
  return e == 200 ? L"L99" : Widen(fmt::sprintf("L%02d", e - 100));
}

}  // namespace

std::wstring Parameter::FormatValueText(std::uint32_t v, bool integerOnly, bool threeDecimals) const {
  const double x = static_cast<double>(v) / kFractionOne;
  if (IsLevel() || IsSend()) {
    if (v == 0) return L"-Inf";
    // A cubic fader law.
    const float decibels = static_cast<float>(20.0 * std::log10(x * x * x));
    return Widen(fmt::sprintf("%.1f", decibels));
  }
  if (IsPan()) return PanText(v);
  const auto scaled =
      static_cast<std::int64_t>(std::uint64_t{v} * static_cast<std::uint64_t>(count_) / 0x80000001ULL);
  // Wide ranges read as -1.00 .. 1.00 or 0.00 .. 1.00. A range of one value
  // has no steps to divide by and shows its integer instead.
  const bool wide = static_cast<std::int64_t>(from_) - zeroOffset_ < -999 ||
                    static_cast<std::int64_t>(to_) - zeroOffset_ > 999;
  if (!integerOnly && wide && count_ > 1) {
    std::int64_t percent;
    if (from_ < 0 && to_ > 0) {
      const std::int64_t o = from_ + scaled;
      percent = o >= 0 ? o * 100 / to_ : o * -100 / from_;
    } else {
      percent = scaled * 100 / (count_ - 1);
    }
    return Widen(fmt::sprintf("%.2f", static_cast<double>(percent) / 100.0));
  }
  if (IsPluginParameter() && from_ == to_) return Widen(fmt::sprintf(threeDecimals ? "%.3f" : "%.2f", x));
  return Widen(fmt::sprintf("%d", scaled + from_ - zeroOffset_));
}

void Parameter::FormatValue(wchar_t* buffer, std::size_t bufferSize, std::uint32_t value, bool integerOnly,
                            bool threeDecimals) const {
  if (buffer == nullptr || bufferSize == 0) return;
  const std::wstring text = FormatValueText(value, integerOnly, threeDecimals);
  const std::size_t n = std::min(text.size(), bufferSize - 1);
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
}
