/*
 * Loads and saves the dialog's values, picks the members that belong to a mode, and converts
 * between a mode's unit and the scale of curve points. PointValueInMode turns a point into
 * percent, 0..127 or decibels, and PointsArgumentsOf goes the other way for the two linear modes.
 */
#include "dialogs/edit/adjust_points_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"
#include "model/devices/parameter.h"

namespace {

constexpr const char* kSection = "AdjustPoints1";
// 2 to the power 31 is a point's full value: 100 percent, 127 or 0 dB.
constexpr double kFullScale = 2147483648.0;
// Stands in for zero, whose logarithm is not finite.
constexpr double kDecibelFloor = -140;

// A number the way "%lg" scans it; none for no number and for NaN.
std::optional<double> ScanDouble(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double number = std::strtod(begin, &end);
  // Text after the number is ignored, so "12abc" gives 12. Infinity passes and is held to the
  // range in Load.
  if (end == begin || std::isnan(number)) return std::nullopt;
  return number;
}

std::string DoubleText(double value) {
  char text[64];
  // Six significant digits are kept: 12.3456789 is saved as 12.3457.
  std::snprintf(text, sizeof text, "%lg", value);
  return text;
}

}  // namespace

// A missing or unreadable number becomes the field's default and one out of range its nearer end,
// whereas a missing Clipboard entry leaves the option as it is.
void AdjustPointsSettings::Load(IniFile& file) {
  if (const auto on = ReadSetupBool(file, kSection, "Clipboard")) clipboard = *on;
  for (const AdjustPointsField& field : kAdjustPointsFields) {
    const auto text = file.GetValue(kSection, field.key);
    const auto number = text ? ScanDouble(*text) : std::nullopt;
    this->*field.member = number ? std::clamp(*number, field.minimum, field.maximum) : field.defaultValue;
  }
}

void AdjustPointsSettings::Save(IniFile& file) const {
  WriteSetupBool(file, kSection, "Clipboard", clipboard);
  for (const AdjustPointsField& field : kAdjustPointsFields)
    file.SetValue(kSection, field.key, DoubleText(this->*field.member));
}

// A pointer to member lets the caller read or write the target in any settings object; the
// dialog's constructor writes through it.
double AdjustPointsSettings::*AdjustPointsSettings::TargetOf(AdjustPointsMode mode) {
  switch (mode) {
    case AdjustPointsMode::kDecibel: return &AdjustPointsSettings::valueDecibel;
    case AdjustPointsMode::kMidi: return &AdjustPointsSettings::valueMidi;
    case AdjustPointsMode::kPercent: break;
  }
  return &AdjustPointsSettings::valuePercent;
}

double AdjustPointsSettings::*AdjustPointsSettings::OffsetOf(AdjustPointsMode mode) {
  switch (mode) {
    case AdjustPointsMode::kDecibel: return &AdjustPointsSettings::offsetDecibel;
    case AdjustPointsMode::kMidi: return &AdjustPointsSettings::offsetMidi;
    case AdjustPointsMode::kPercent: break;
  }
  return &AdjustPointsSettings::offsetPercent;
}

// Level and send are tested first and so win over the MIDI test. A MIDI kind with a count other
// than 128 is shown in percent.
AdjustPointsMode AdjustPointsModeOf(const Parameter* parameter) {
  if (!parameter) return AdjustPointsMode::kPercent;
  if (parameter->IsLevel() || parameter->IsSend()) return AdjustPointsMode::kDecibel;
  if (IsMidiParameterKind(parameter->GetKind()) && parameter->GetCount() == 128) return AdjustPointsMode::kMidi;
  return AdjustPointsMode::kPercent;
}

// The decibel scale is cubic: a half-way point has f = 0.5, cubed 0.125, which is about -18.06 dB.
// The same point is 63.5 in MIDI mode and 50 in percent.
double PointValueInMode(AdjustPointsMode mode, std::uint32_t value) {
  const double f = value / kFullScale;
  switch (mode) {
    case AdjustPointsMode::kDecibel:
      return f == 0 ? kDecibelFloor : std::max(kDecibelFloor, 20 * std::log10(f * f * f));
    case AdjustPointsMode::kMidi: return f * 127;
    case AdjustPointsMode::kPercent: break;
  }
  return f * 100;
}

std::int32_t RoundedPercent(double value) { return static_cast<std::int32_t>(std::lround(value)); }

// 50 percent becomes 1073741824. A full 127 or 100 percent becomes 2147483648, one more than 32
// signed bits hold, hence the 64-bit results. Decibel mode has no scale here, and RunPreview
// branches off before calling this.
AdjustPointsArguments PointsArgumentsOf(const AdjustPointsSettings& settings, AdjustPointsMode mode) {
  const double scale = mode == AdjustPointsMode::kMidi ? 127 : 100;
  const double target = settings.*AdjustPointsSettings::TargetOf(mode);
  const double offset = settings.*AdjustPointsSettings::OffsetOf(mode);
  return {static_cast<std::int64_t>(target * kFullScale / scale), RoundedPercent(settings.strength),
          static_cast<std::int64_t>(offset * kFullScale / scale), RoundedPercent(settings.randomize)};
}
