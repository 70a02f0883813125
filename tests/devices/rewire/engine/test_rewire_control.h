#pragma once
// The test ReWire engine's state, shared with the tests that load it: what
// it answers (set by a test) and what it saw (read by a test). The engine
// exports TestReWireGetState() (this record) and TestReWireReset() (the
// defaults: two devices "Tone A" with 4 channels and "Tone B" with 2, every
// call answering success).

#include <cstdint>

#include "devices/rewire/rewire_abi.h"

// The engine's calls, for the answers a test forces on them.
enum TestReWireCall : std::int32_t {
  kTestCallOpen = 0,
  kTestCallIsCloseOK,
  kTestCallClose,
  kTestCallGetDeviceCount,
  kTestCallSetAudioInfo,
  kTestCallGetDeviceInfo,
  kTestCallGetDeviceInfoByHandle,
  kTestCallOpenDevice,
  kTestCallIsCloseDeviceOK,
  kTestCallCloseDevice,
  kTestCallDriveAudio,
  kTestCallIdle,
  kTestCallLaunchPanelApp,
  kTestCallIsPanelAppLaunched,
  kTestCallQuitPanelApp,
  kTestCallGetEventInfo,
  kTestCallGetEventBusInfo,
  kTestCallGetEventChannelInfo,
  kTestCallGetControllerInfo,
  kTestCallCount,
};

inline constexpr std::int32_t kTestReWireDevices = 2;
inline constexpr std::uint32_t kTestReWireEventRoom = 300;

struct TestReWireDeviceSetup {
  char name[64];
  std::int32_t channels;           // reported channel count (may be anything)
  std::uint32_t stereoPairBits[4];
  std::uint32_t maxOutputEvents;  // reported; 0 means 128
  float frequency;                // the tone of channel c is frequency × (c + 1)
  std::int32_t servedChannels;    // requested channels below this are rendered
};

struct TestReWireState {
  // Answers.
  std::int32_t answers[kTestCallCount];  // 0: the call works
  std::int32_t deviceCount;
  TestReWireDeviceSetup devices[kTestReWireDevices];
  std::uint8_t closeOk;
  std::uint8_t closeDeviceOk[kTestReWireDevices];
  // Events the next drive of a device returns; `reportedEvents` is the count
  // it claims (0: as many as were set).
  ReWireEvent returnEvents[kTestReWireDevices][kTestReWireEventRoom];
  std::uint32_t returnEventCount[kTestReWireDevices];
  std::uint32_t reportedEvents[kTestReWireDevices];

  // What the engine saw.
  std::int32_t calls[kTestCallCount];
  ReWireAudioInfo audioInfo;
  ReWireHandle handles[kTestReWireDevices];  // 0 while closed
  std::uint8_t panelLaunched[kTestReWireDevices];
  ReWireDriveTransport lastTransport[kTestReWireDevices];
  std::uint32_t lastRequested[kTestReWireDevices][kReWireMaxChannels / 32];
  ReWireMidiEvent midiIn[kTestReWireDevices][16];  // the first 16 events of the last drive
  std::uint32_t midiInCount[kTestReWireDevices];
  std::uint32_t outputCapacity[kTestReWireDevices];  // the room the last drive was given
  double phase[kTestReWireDevices][kReWireMaxChannels];
};

extern "C" {
using TestReWireStateFn = TestReWireState* (*)();
using TestReWireResetFn = void (*)();
}
