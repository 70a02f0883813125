// Parameters of the MIDI message kinds: kind, number, name and range in one
// step.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/devices/parameter.h"

namespace {

constexpr const wchar_t* kNoteNames[12] = {L"C", L"C#", L"D", L"D#", L"E", L"F", L"F#", L"G", L"G#", L"A", L"A#", L"B"};

// "C3" for note 60: the octave is note / 12 - 2.
std::wstring NoteWithOctave(std::uint8_t note) {
  return fmt::format(L"{}{}", kNoteNames[note % 12], note / 12 - 2);
}

std::wstring ControllerName(std::uint8_t number) {
  if (number < 128) {
    const std::wstring& text = GetText(text_id::text_param_cc0 + number);
    if (!text.empty()) return text;
  }
  return fmt::format(L"{} {}", GetText(text_id::text_param_cc), number);
}

}  // namespace

void Parameter::SetMidiMessage(LockToken& token, std::uint8_t status, std::uint8_t number) {
  using namespace parameter_kind;
  SetKind(token, status);
  const std::int32_t max = MaxValueOf(status);
  SetRecordAsCurve(token, status != kProgramChange);
  const std::int32_t from = status == kPitchBend ? -8192 : 0;
  std::int32_t defaultValue = 0;
  switch (status) {
    case kPolyPressure:
      SetNoteNumber(token, number);
      SetName(token, fmt::format(L"{} {}", GetText(text_id::text_param_polypressure), NoteWithOctave(number)));
      break;
    case kControlChange:
      SetControllerNumber(token, number);
      SetName(token, ControllerName(number));
      if (number == 7) defaultValue = 100;  // Volume
      break;
    case kProgramChange: SetName(token, GetText(text_id::text_param_programchange)); break;
    case kChannelPressure: SetName(token, GetText(text_id::text_param_channelpressure)); break;
    case kPitchBend: SetName(token, GetText(text_id::text_param_pitchbend)); break;
    default: break;
  }
  SetRange(token, from, max, defaultValue, 0);
}
