#pragma once
// The buttons of a Mackie-protocol surface by note number 0x00-0x76: which
// have an LED, their names and the help texts that help mode shows.

#include <cstdint>
#include <string>

struct SurfaceButton {
  bool hasLed = false;
  std::string name;  // empty: none
  std::string help;  // empty: none
};

namespace surface_note {
constexpr int kRec = 0x00;
constexpr int kSolo = 0x08;
constexpr int kMute = 0x10;
constexpr int kSelect = 0x18;
constexpr int kVPot = 0x20;
constexpr int kBankLeft = 0x2E;
constexpr int kBankRight = 0x2F;
constexpr int kChannelLeft = 0x30;
constexpr int kChannelRight = 0x31;
constexpr int kGroupSelect = 0x33;
constexpr int kNameValue = 0x34;
constexpr int kClockBeats = 0x35;
constexpr int kF1 = 0x36;
constexpr int kUndo = 0x44;
constexpr int kRedo = 0x45;
constexpr int kShift = 0x46;
constexpr int kOption = 0x47;
constexpr int kControl = 0x48;
constexpr int kAlt = 0x49;
constexpr int kMasterChain = 0x4A;
constexpr int kMainTracks = 0x4B;
constexpr int kBusReturns = 0x4C;
constexpr int kTouch = 0x4D;
constexpr int kParameterTracks = 0x4E;
constexpr int kGroup = 0x4F;
constexpr int kHelpSetup = 0x51;
constexpr int kCancel = 0x52;
constexpr int kEnter = 0x53;
constexpr int kMarker = 0x54;
constexpr int kLoop = 0x56;
constexpr int kPunchIn = 0x57;
constexpr int kPunchOut = 0x58;
constexpr int kMetronome = 0x59;
constexpr int kPower = 0x5A;
constexpr int kBackward = 0x5B;
constexpr int kForward = 0x5C;
constexpr int kStop = 0x5D;
constexpr int kPlay = 0x5E;
constexpr int kRecord = 0x5F;
constexpr int kCursorUp = 0x60;
constexpr int kTab = 0x64;
constexpr int kGrabEditCursor = 0x65;
constexpr int kFaderTouch = 0x68;  // .. 0x70, faders 0-8
constexpr int kSmpteLed = 0x71;
constexpr int kBeatsLed = 0x72;
constexpr int kRudeSoloLight = 0x73;
constexpr int kLast = 0x76;
constexpr int kCount = 0x77;
}  // namespace surface_note

// Entry `note` (0..0x76).
const SurfaceButton& SurfaceButtonAt(int note);
