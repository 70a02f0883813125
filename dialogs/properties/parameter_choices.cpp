/*
 * Holds the rules behind the parameter dialog's fields, without touching controls or a model
 * object. Kinds map to list rows and back through one table, and the range helpers take a range by
 * value and return the adjusted copy, so the caller must store the result.
 */
#include "dialogs/properties/parameter_choices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/devices/parameter.h"

namespace {

using namespace parameter_kind;

// A kind's position here is its list row, so reordering the entries changes what both row
// functions return.
constexpr std::array<ParameterKindChoice, 13> kKinds{{
    {L"MIDI Pitch Bend", kPitchBend},
    {L"MIDI Channel Pressure (Aftertouch)", kChannelPressure},
    {L"MIDI Polyphonic Pressure", kPolyPressure},
    {L"MIDI Program Change", kProgramChange},
    {L"MIDI Control Change", kControlChange},
    {L"MIDI Dual Control Change", kController14Bit},
    {L"MIDI RPN", kRpn},
    {L"MIDI NRPN", kNrpn},
    {L"MIDI System Exclusive", kSysEx},
    {L"Plugin Parameter", kPlugin},
    {L"Audio Level", kLevel},
    {L"Audio Panning", kPan},
    {L"Audio Send", kSend},
}};

bool IsMixerKind(std::uint8_t kind) { return kind == kLevel || kind == kPan || kind == kSend; }

}  // namespace

std::span<const ParameterKindChoice> ParameterKindChoices() { return kKinds; }

int ParameterKindRowOf(std::uint8_t kind) {
  const auto found = std::find_if(kKinds.begin(), kKinds.end(), [kind](const auto& c) { return c.kind == kind; });
  return found != kKinds.end() ? static_cast<int>(found - kKinds.begin()) : -1;
}

std::uint8_t ParameterKindOfRow(int row) {
  // The sign is tested before the cast, since a negative row would turn into a huge index. Row -1
  // and row 13 both give pitch bend.
  return kKinds[row >= 0 && static_cast<std::size_t>(row) < kKinds.size() ? std::size_t(row) : 0].kind;
}

ParameterRange LimitedParameterRange(std::uint8_t kind, ParameterRange range) {
  // ClampRange adjusts the four fields in place, here those of the local copy.
  Parameter::ClampRange(kind, range.from, range.to, range.defaultValue, range.zeroOffset);
  return range;
}

ParameterRange WithRangeFrom(ParameterRange range, std::int32_t from) {
  range.from = from;
  // Only the other end follows; the default may now lie outside until LimitedParameterRange runs.
  // From 0..10, a new from of 20 gives 20..20.
  range.to = std::max(range.to, from);
  return range;
}

ParameterRange WithRangeTo(ParameterRange range, std::int32_t to) {
  range.to = to;
  range.from = std::min(range.from, to);
  return range;
}

ParameterControlStates ParameterControlStatesOf(std::uint8_t kind, bool noteForLsb, const ParameterRange& range) {
  ParameterControlStates s;
  const bool numbered = kind == kRpn || kind == kNrpn;
  s.note = kind == kPolyPressure;
  s.controller = kind == kControlChange || kind == kController14Bit;
  s.pluginNumber = kind == kPlugin;
  s.numberMsb = numbered;
  // With the note number serving as the LSB, a typed one has no use.
  s.numberLsb = numbered && !noteForLsb;
  s.range = !IsMixerKind(kind);
  s.sysEx = kind == kSysEx;
  // Needs a range of more than one value, except for plugin parameters: a control change held to
  // 5..5 cannot be a curve.
  s.recordAsCurve = kind == kPlugin || (!IsMixerKind(kind) && range.from < range.to);
  return s;
}

std::int32_t TruncatedToInt32(double value) {
  // Clamping leaves a NaN as it is, and casting one to an integer is undefined, so it is caught
  // first.
  if (std::isnan(value)) return 0;
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // Clamped before the cast, which is undefined outside the type: -2.9 gives -2 and 3e9 gives
  // 2147483647.
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLowest, kHighest));
}
