/*
 * Turns a readout's integer value into bubble text, with gain and send sharing one level format,
 * pan its own, and other kinds passed to FormatReadoutValue.
 */
#include "regions/rack/rack_hint_text.h"

#include <cstdlib>
#include <cwchar>

#include "model/tracks/track.h"

namespace {

std::wstring Level(const std::wstring& label, int value) {
  if (value <= kMinLevel) return label + L":  Off";
  // Zero is caught here because the signed format below would write it as +0.00.
  if (value == 0) return label + L":  0.00";
  wchar_t text[32];
  // Levels are in hundredths: 350 becomes +3.50.
  std::swprintf(text, 32, L"%+.2f", value / 100.0);
  return label + L":  " + text;
}

}  // namespace

std::wstring ReadoutHintText(ReadoutKind kind, int value, const std::wstring& busName) {
  switch (kind) {
    case ReadoutKind::kGain: return Level(L"Gain", value);
    case ReadoutKind::kSend: return Level(busName.empty() ? L"Send" : busName, value);
    case ReadoutKind::kPan: {
      if (value == 0) return L"Pan:  C";
      if (value <= -100) return L"Pan:  L";
      if (value >= 100) return L"Pan:  R";
      wchar_t text[16];
      // Only 1 to 99 on either side gets here, so two digits are enough: -5 gives L05.
      std::swprintf(text, 16, L"%lc%02d", value < 0 ? L'L' : L'R', std::abs(value));
      return std::wstring(L"Pan:  ") + text;
    }
    default: return FormatReadoutValue(kind, value);
  }
}
