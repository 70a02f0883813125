#pragma once
// The first unreported failure of a call into the ReWire engine, and the
// text the user is shown for it.

#include <cstdint>
#include <string>
#include <string_view>

#include "devices/rewire/rewire_abi.h"

// The calls a failure is recorded for, by step number.
enum class ReWireStep : std::int32_t {
  Open = 0,
  IsCloseOK,
  Close,
  GetDeviceCount,
  SetAudioInfo,
  GetDeviceInfo,
  GetDeviceInfoByHandle,
  OpenDevice,
  IsCloseDeviceOK,
  CloseDevice,
  DriveAudio,
  Idle,
  LaunchPanelApp,
  IsPanelAppLaunched,
  QuitPanelApp,
  GetEventInfo,
  GetEventBusInfo,
  GetEventChannelInfo,
  GetControllerInfo,
  GetNoteInfo,
};

struct ReWireError {
  ReWireResult code = kReWireOk;  // kReWireOk: nothing pending
  ReWireStep step = ReWireStep::Open;
  std::int32_t device = -1;  // -1: not a device's call

  bool Pending() const noexcept { return code != kReWireOk; }
};

// "Invalid parameter" for 3, "Error code 42" for a code without a text.
std::wstring ReWireResultText(ReWireResult code);
std::wstring_view ReWireStepName(ReWireStep step) noexcept;
// The whole message: header (with the device's name when the error names a
// device), the code's text and the step in parentheses; code 7 has a text
// of its own.
std::wstring ReWireErrorMessage(const ReWireError& error, std::wstring_view deviceName);
