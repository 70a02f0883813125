/*
 * Turns a recorded engine failure into the text shown to the user. ReWireErrorMessage joins a
 * header, the text looked up for the code and the name of the step that failed.
 */
#include "devices/rewire/rewire_error.h"

#include <array>
#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

struct CodeText {
  ReWireResult code;
  const wchar_t* text;
};

// Searched from the top for an exact match, so order is free and gaps are allowed; a code without
// an entry is shown by number.
constexpr CodeText kCodeTexts[] = {
    {2, L"Not enough memory for DLL"},
    {3, L"Invalid parameter"},
    {4, L"Device already open"},
    {5, L"Unable to open device"},
    {6, L"ReWire already open"},
    {8, L"Out of memory"},
    {9, L"Unable to load DLL"},
    {100, L"DLL not found"},
    {101, L"DLL too old"},
    {105, L"Already exists"},
    {106, L"Not found"},
    {107, L"Busy"},
    {108, L"Buffer full"},
    {109, L"OS version not supported"},
    {110, L"Port not connected"},
    {111, L"Port connected"},
    {112, L"Port stale"},
    {113, L"Read error"},
    {114, L"No more messages"},
    {115, L"Access denied"},
    {200, L"ReWire not open"},
    {202, L"Device not open"},
    {204, L"Audio info invalid"},
    {206, L"Invalid signature"},
};

// Indexed by the value of ReWireStep, so the order must follow that enum: step 10 is DriveAudio. A
// new step needs its name at the same place.
constexpr std::array<const wchar_t*, 20> kStepNames = {
    L"Open",          L"IsCloseOK",      L"Close",          L"GetDeviceCount",     L"SetAudioInfo",
    L"GetDeviceInfo", L"GetDeviceInfoByHandle", L"OpenDevice", L"IsCloseDeviceOK", L"CloseDevice",
    L"DriveAudio",    L"Idle",           L"LaunchPanelApp", L"IsPanelAppLaunched", L"QuitPanelApp",
    L"GetEventInfo",  L"GetEventBusInfo", L"GetEventChannelInfo", L"GetControllerInfo", L"GetNoteInfo",
};

}  // namespace

std::wstring ReWireResultText(ReWireResult code) {
  for (const CodeText& entry : kCodeTexts)
    if (entry.code == code) return entry.text;
  return fmt::format(L"Error code {}", code);
}

std::wstring_view ReWireStepName(ReWireStep step) noexcept {
  // A negative step becomes a huge unsigned index, so the single upper test covers both ends and
  // gives an empty name.
  const auto index = static_cast<std::size_t>(step);
  return index < kStepNames.size() ? kStepNames[index] : std::wstring_view();
}

std::wstring ReWireErrorMessage(const ReWireError& error, std::wstring_view deviceName) {
  if (error.code == kReWireAnotherMixer)
    return L"Another ReWire mixer application is already running. ReWire devices will not be available in this "
           L"session.";
  // Code 5 at step OpenDevice for device 0 named "Synth" gives "Synth ReWire error:", a blank
  // line, then "Unable to open device  (OpenDevice)".
  std::wstring text = error.device >= 0 ? std::wstring(deviceName) + L" ReWire error:\n\n" : L"ReWire error:\n\n";
  text += ReWireResultText(error.code);
  text += L"  (";
  text += ReWireStepName(error.step);
  text += L")";
  return text;
}
