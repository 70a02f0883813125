#include "gui/knobs/readout_kinds.h"

#include <array>
#include <cwchar>

#include "model/tracks/track.h"

namespace {

const std::array<ReadoutKindInfo, 6> kReadoutKinds{{
    {L"Transpose", -48, 48, 97, 0, 12, 0, false, L"+99"},
    {L"Rnd. Timing", 0, 200, 201, 0, 1, 0, false, L"999 ms"},
    {L"Rnd. Velocity", 0, 100, 101, 0, 1, 0, false, L"100%"},
    {L"Gain", kMinLevel, kMaxLevel, 6001, 0, 100, 0, true, L"+99.99"},
    {L"Pan", -100, 100, 201, 0, 1, 0, false, L"R99"},
    {L"Send", kMinLevel, kMaxLevel, 6001, kMinLevel, 100, kMinLevel, true, L"+99.99"},
}};

std::wstring LevelText(std::int32_t value) {
  if (value == 0) return L"0.00";
  if (value == kMinLevel) return L"Off";
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"%+.2f", value / 100.0);
  return buffer;
}

}  // namespace

const ReadoutKindInfo& InfoOf(ReadoutKind kind) { return kReadoutKinds[static_cast<std::size_t>(kind)]; }

std::int32_t DefaultValueOf(ReadoutKind kind) { return kind == ReadoutKind::kSend ? kMinLevel : 0; }

std::int32_t ReadTrackValue(ReadoutKind kind, const Track& track) {
  const TrackProperties& p = track.Properties();
  switch (kind) {
    case ReadoutKind::kTranspose: return p.transpose;
    case ReadoutKind::kRandomTiming: return p.randomTiming;
    case ReadoutKind::kRandomVelocity: return p.randomVelocity;
    case ReadoutKind::kGain: return track.GetGain();
    case ReadoutKind::kPan: return track.GetPan();
    case ReadoutKind::kSend: return track.GetSend();
  }
  return 0;
}

std::wstring FormatReadoutValue(ReadoutKind kind, std::int32_t value) {
  wchar_t buffer[32];
  switch (kind) {
    case ReadoutKind::kTranspose:
      if (value == 0) return L"0";
      std::swprintf(buffer, 32, L"%+d", value);
      return buffer;
    case ReadoutKind::kRandomTiming:
      std::swprintf(buffer, 32, L"%d ms", value);
      return buffer;
    case ReadoutKind::kRandomVelocity:
      std::swprintf(buffer, 32, L"%d%%", value);
      return buffer;
    case ReadoutKind::kGain:
    case ReadoutKind::kSend:
      return LevelText(value);
    case ReadoutKind::kPan:
      if (value == 0) return L"C";
      if (value == -100) return L"L";
      if (value == 100) return L"R";
      std::swprintf(buffer, 32, value < 0 ? L"L%02d" : L"R%02d", value < 0 ? -value : value);
      return buffer;
  }
  return {};
}
