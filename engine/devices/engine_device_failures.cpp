#include "engine/devices/engine_device_failures.h"

namespace {

const wchar_t* InterfaceWord(EngineDeviceFailures::Kind kind) {
  switch (kind) {
    case EngineDeviceFailures::Kind::MidiInput:
      return L"MIDI input interface";
    case EngineDeviceFailures::Kind::MidiOutput:
      return L"MIDI output interface";
    case EngineDeviceFailures::Kind::Audio:
      break;
  }
  return L"audio interface";
}

}  // namespace

void EngineDeviceFailures::Add(Kind kind, const std::wstring& name) {
  ++count_;
  single_ = std::wstring(L"Could not access ") + InterfaceWord(kind) + L":\n\n" + name +
            L"\n\nThe interface is either not connected/powered on\nor it is locked by another running application.";
  if (!names_.empty()) names_ += L'\n';
  names_ += name;
}

std::wstring EngineDeviceFailures::Message() const {
  if (count_ == 0) return {};
  if (count_ == 1) return single_;
  return L"Could not access the following interfaces:\n\n" + names_ +
         L"\n\nThe interfaces are either not connected/powered on\nor they are locked by another running application.";
}
