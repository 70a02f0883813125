// Finding and opening a port's device, and what a failure leaves in the
// status report.

#include <gtest/gtest.h>

#include "tests/devices/midi/midi_port_fixture.h"

namespace tarvik_test {
namespace {

using MidiPortOpenTest = MidiPortTest;

TEST_F(MidiPortOpenTest, DevicesAreMatchedByTheirExactName) {
  MmeMidiPort exact(driver, MmeMidiPort::kOutput, L"Loop B");
  EXPECT_EQ(exact.DeviceName(), L"Loop B");
  EXPECT_TRUE(exact.Open());
  ASSERT_EQ(driver.outputs.size(), 1u);
  EXPECT_EQ(driver.outputs[0].device, 1u);

  for (const wchar_t* name : {L"loop b", L"Loop", L"Loop B "}) {
    MmeMidiPort other(driver, MmeMidiPort::kOutput, name);
    EXPECT_EQ(other.DeviceName(), name) << "no device matched, so the name is kept";
    EXPECT_FALSE(other.Open()) << "'" << testing::PrintToString(std::wstring(name)) << "'";
  }
  EXPECT_EQ(driver.outputs.size(), 1u);
}

TEST_F(MidiPortOpenTest, OpeningAnOpenPortAgainDoesNotReopen) {
  MmeMidiPort input(driver, MmeMidiPort::kInput, L"Loop A");
  ASSERT_TRUE(input.Open());
  EXPECT_TRUE(input.Open());
  EXPECT_EQ(driver.inputs.size(), 1u);
  EXPECT_EQ(driver.starts.size(), 1u);

  MmeMidiPort neither(driver, 2, L"Loop A");
  EXPECT_FALSE(neither.Open());
}

TEST_F(MidiPortOpenTest, DeviceNamesAreListedWithTheSoftwareSynthesizerMark) {
  driver.outputTechnologies = {1, kMidiTechnologySoftwareSynth};
  std::uint32_t index = 0;
  std::wstring name, deviceName = L"stale";
  std::vector<std::pair<std::wstring, bool>> listed;
  bool synth = true;
  while (MmeMidiPort::GetDeviceName(driver, true, index, name, deviceName, &synth)) {
    EXPECT_EQ(deviceName, name);
    listed.emplace_back(name, synth);
  }
  EXPECT_EQ(listed, (std::vector<std::pair<std::wstring, bool>>{{L"Loop A", false}, {L"Loop B", true}}));
  EXPECT_EQ(index, 2u);
  EXPECT_TRUE(deviceName.empty());

  index = 1;
  synth = true;
  ASSERT_TRUE(MmeMidiPort::GetDeviceName(driver, false, index, name, deviceName, &synth));
  EXPECT_FALSE(synth) << "inputs are never synthesizers";
}

TEST_F(MidiPortOpenTest, AFailedCapabilityReadIsLoggedAndSkipped) {
  driver.inputNames = {L"Loop A", L"Loop A"};
  driver.inputCapsResults = {6};
  MmeMidiPort input(driver, MmeMidiPort::kInput, L"Loop A");
  ASSERT_TRUE(input.Open());
  EXPECT_EQ(driver.inputs.at(0).device, 1u);
  EXPECT_EQ(LastError(), L"midiInGetDevCaps: 6");
}

TEST_F(MidiPortOpenTest, EachFailingOpenStepIsReportedWithItsCode) {
  struct Case {
    const char* step;
    std::int32_t direction;
    std::function<void(LoopbackMidiDriver&)> fail;
    std::wstring text;
  };
  const std::vector<Case> cases = {
      {"output open", MmeMidiPort::kOutput, [](auto& d) { d.openResult = 4; }, L"midiOutOpen: 4"},
      {"input open", MmeMidiPort::kInput, [](auto& d) { d.openResult = 4; }, L"midiInOpen: 4"},
      {"fourth prepare", MmeMidiPort::kInput,
       [](auto& d) {
         d.prepareResult = 11;
         d.prepareFailsAfter = 3;
       },
       L"midiInPrepareHeader: 11, 3"},
      {"add buffer", MmeMidiPort::kInput, [](auto& d) { d.addBufferResult = 7; }, L"midiInAddBuffer: 7, 0"},
      {"start", MmeMidiPort::kInput, [](auto& d) { d.startResult = 5; }, L"midiInStart: 5, 0"},
  };
  for (const Case& c : cases) {
    LoopbackMidiDriver failing;
    failing.inputNames = driver.inputNames;
    failing.outputNames = driver.outputNames;
    c.fail(failing);
    MmeMidiPort port(failing, c.direction, L"Loop A");
    EXPECT_FALSE(port.Open()) << c.step;
    EXPECT_FALSE(port.IsOpen()) << c.step;
    EXPECT_EQ(LastError(), c.text) << c.step;
  }
}

TEST_F(MidiPortOpenTest, ASlowStartIsRetriedUntilItLandsWithinTwoMilliseconds) {
  driver.startTakesMs = {3, 2, 1};
  MmeMidiPort input(driver, MmeMidiPort::kInput, L"Loop A");
  ASSERT_TRUE(input.Open());
  EXPECT_EQ(driver.starts.size(), 3u);
  EXPECT_EQ(driver.stops.size(), 2u);
  // 3 ms, a 5 ms sleep, 2 ms, another 5 ms sleep: the third start began at 1015.
  EXPECT_EQ(input.StartTime(), 1015 * 1000);

  LoopbackMidiDriver slow;
  slow.inputNames = {L"Slow"};
  slow.startTakesMs.assign(20, 4);
  MmeMidiPort stubborn(slow, MmeMidiPort::kInput, L"Slow");
  ASSERT_TRUE(stubborn.Open());
  EXPECT_EQ(slow.starts.size(), 11u) << "the eleventh start stands";
  EXPECT_EQ(slow.stops.size(), 10u);
}

}  // namespace
}  // namespace tarvik_test
