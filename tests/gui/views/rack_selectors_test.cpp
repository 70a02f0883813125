// The rack's device selector: which list it shows for a track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/views/rack_selector_fixture.h"

using namespace tarvik_test;

namespace {

using Lines = std::vector<std::wstring>;

TEST_F(RackSelectorsTest, TheDeviceSelectorListsOutputsForATopLevelTrackEffectsForAHostAndDevicesForASource) {
  EXPECT_EQ(DeviceList(*top), (Lines{L"1:33456 Out", L"1:check 33456"}));
  EXPECT_EQ(DeviceList(*effect),
            (Lines{L"1:33456 Reverb", L"1:check 33456", L"1:---", L"1:32977 Unassign: Reverb"}));
  EXPECT_EQ(DeviceList(*source), (Lines{L"1:33456 Synth", L"1:check 33456", L"1:---", L"1:32977 Unassign: Synth"}));
}

}  // namespace
