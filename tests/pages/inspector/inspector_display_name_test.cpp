// The object panels name presets and parameters through the instance
// loader while they show a track: a program of a loaded test plug-in is
// listed, and shown in the Preset header, by the name the plug-in gives it
// (the test plug-in's programs are "First", "Second" and "Third").
#include <gtest/gtest.h>

#include "pages/inspector/track_inspector.h"
#include "tests/devices/hosting/instances/loader_test_fixture.h"

using namespace tarvik_test;

namespace {

class InspectorDisplayNameTest : public InstanceLoaderTest {
 protected:
  ~InspectorDisplayNameTest() override {
    inspector.SetTrack(nullptr);
    SignalQueue::DeliverPending();
  }
  InspectorObjectPanel& Presets() { return inspector.ObjectPanel(InspectorPanelKind::kPreset); }

  TrackInspector inspector{TrackInspectorServices{[] { return 21; }}};
};

TEST_F(InspectorDisplayNameTest, ALoadedPluginsProgramIsShownByItsOwnName) {
  Track* track = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 0));
  Preset* bank = AddPreset(*definition, L"Own bank", preset_kind::kLocalBank);
  Preset* second = AddPreset(*bank, L"Program 2", preset_kind::kPluginProgram, {}, 1);
  track->SetPreset(token, second);
  LoadArrangement();
  ASSERT_NE(InstanceOf(*track), nullptr);

  // Before the panel has the track, rows carry the objects' own names.
  EXPECT_EQ(Presets().List().GetRowText(token, second), L"Program 2");
  inspector.SetTrack(track);
  token.Release();
  SignalQueue::DeliverPending();
  token.AcquireExclusive();
  ASSERT_EQ(Presets().Assigned(), second);
  EXPECT_EQ(Presets().List().GetRowText(token, second), L"Second");
  EXPECT_EQ(Presets().DisplayNameOf(token, Presets().Assigned()), L"Second") << "the header's name";
  EXPECT_EQ(Presets().List().GetRowText(token, bank), L"Own bank");
  // A row of another kind keeps its own name.
  InspectorObjectPanel& devices = inspector.ObjectPanel(InspectorPanelKind::kDevice);
  EXPECT_EQ(devices.List().GetRowText(token, definition), L"Gain");
}

}  // namespace
