// Opening the engine's device set: what is kept, what is shared with the
// control surfaces, and the one message about what could not be opened.

#include <gtest/gtest.h>

#include "tests/engine/devices/engine_devices_fixture.h"

namespace tarvik_test {
namespace {

const std::wstring kTail = L"\n\nThe interface is either not connected/powered on\nor it is locked by another running application.";

TEST_F(EngineDevicesTest, FailuresGiveTheSingleOrTheListMessageAndTheMissingFlag) {
  int stateChanges = 0;
  SignalCallback counter{&stateChanges, [](void* n) { ++*static_cast<int*>(n); }};
  counter.SetPriority(127);
  counter.ConnectTo(devices.StateChanged);

  AddInput(L"Loop A");
  AddOutput(L"Gone 1");
  devices.Open();
  ASSERT_EQ(sources.reported.size(), 1u);
  EXPECT_EQ(sources.reported[0], L"Could not access MIDI output interface:\n\nGone 1" + kTail);
  EXPECT_TRUE(devices.DevicesMissing());
  EXPECT_EQ(devices.MidiInputs().size(), 1u);
  EXPECT_TRUE(devices.MidiOutputs().empty());

  AddOutput(L"Gone 2");
  devices.settings.midiInputs[0].name = L"Gone in";
  devices.settings.audioInterfaces = {L"No card"};
  devices.Open();
  ASSERT_EQ(sources.reported.size(), 2u);
  EXPECT_EQ(sources.reported[1],
            L"Could not access the following interfaces:\n\nGone in\nGone 1\nGone 2\nNo card\n\n"
            L"The interfaces are either not connected/powered on\nor they are locked by another running application.");

  devices.settings = {};
  AddOutput(L"Loop B");
  devices.Open();
  EXPECT_EQ(sources.reported.size(), 2u) << "nothing failed, nothing reported";
  EXPECT_FALSE(devices.DevicesMissing());
  EXPECT_EQ(stateChanges, 2) << "the flag changed twice: on, then off";
}

TEST_F(EngineDevicesTest, SingleFailureTextsNameTheirDirection) {
  struct Case {
    bool input;
    bool audio;
    std::wstring expected;
  };
  const Case cases[] = {
      {true, false, L"Could not access MIDI input interface:\n\nGone" + kTail},
      {false, true, L"Could not access audio interface:\n\nGone" + kTail},
  };
  for (const Case& c : cases) {
    devices.settings = {};
    sources.reported.clear();
    if (c.input) AddInput(L"Gone");
    if (c.audio) devices.settings.audioInterfaces = {L"Gone"};
    devices.Open();
    ASSERT_EQ(sources.reported.size(), 1u);
    EXPECT_EQ(sources.reported[0], c.expected);
  }
}

TEST_F(EngineDevicesTest, SurfacesShareConfiguredPortsAndOpenTheirOwnOnce) {
  AddInput(L"Loop A");
  surfaces.inputs[0] = L"Loop A";  // also a configured input
  surfaces.outputs[0] = L"Loop B";
  surfaces.outputs[3] = L"Loop B";  // two surfaces on one output
  devices.Open();

  ASSERT_EQ(devices.MidiInputs().size(), 1u);
  EXPECT_TRUE(devices.MidiInputs()[0]->routing);
  EXPECT_TRUE(devices.MidiInputs()[0]->surface);
  ASSERT_EQ(devices.MidiOutputs().size(), 1u);
  const MidiPortQueue& surfaceOutput = *devices.MidiOutputs()[0];
  EXPECT_TRUE(surfaceOutput.surface);
  EXPECT_FALSE(surfaceOutput.trackOutput);
  EXPECT_EQ(surfaces.reconnects, 1);

  devices.CloseAll();
  EXPECT_EQ(surfaces.gone, std::vector<std::wstring>{L"Loop B"});
  EXPECT_TRUE(devices.MidiOutputs().empty());
}

TEST_F(EngineDevicesTest, AudioDevicesKeepOnlyWhatSelectedItsChannels) {
  sources.audio[L"Card"] = {AudioDeviceKind::Mme, 0, 2, 256};
  sources.audio[L"Mic"] = {AudioDeviceKind::Mme, 2, 0, 128};
  sources.audio[L"Silent"] = {AudioDeviceKind::Mme, 0, 0, 64};  // no channel to select
  devices.Open();
  EXPECT_EQ(devices.OutputBufferSize(), 0) << "no audio interface";

  devices.settings.audioInterfaces = {L"Card", L"Silent", L"Mic"};
  devices.settings.waveBufferSize = 1024;
  devices.Open();
  ASSERT_EQ(devices.AudioDevices().size(), 2u);
  EXPECT_EQ(devices.AudioDevices()[0]->plainName, L"Card");
  EXPECT_EQ(devices.AudioDevices()[1]->plainName, L"Mic");
  EXPECT_EQ(devices.OutputBufferSize(), 1024) << "the output device's buffer, set from the settings";
  ASSERT_EQ(sources.reported.size(), 1u);
  EXPECT_EQ(sources.reported[0], L"Could not access audio interface:\n\nSilent" + kTail);
}

}  // namespace
}  // namespace tarvik_test
