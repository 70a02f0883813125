#include <gtest/gtest.h>

#include "actions/tracks/track_assignment_actions.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

class AssignmentTest : public TrackActionTest {
 protected:
  AssignmentTest() {
    Build("A0 B0");
    midi = MakeObject<DeviceMap>();
    midi->SetMidiInputPort(token, L"Keys");
  }
  DeviceMap* midi = nullptr;
};

TEST_F(AssignmentTest, InputTakenFromAnotherTrackAndTheAutomaticInput) {
  Track* a = Named('A');
  Track* b = Named('B');
  auto* old = MakeObject<DeviceMap>();
  a->SetInputMap(token, old);
  a->SetInputMapBypass(token, true);
  b->SetInputMap(token, midi);
  b->SetInputMapBypass(token, true);
  arrangement->SetAutoMidiInputMap(token, midi);

  Perform(std::make_unique<AssignInputMapAction>(token, a, midi, true));
  EXPECT_EQ(a->GetInputMap(), midi);
  EXPECT_EQ(b->GetInputMap(), nullptr);
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->GetInputMap(), old);
  EXPECT_TRUE(a->Properties().inputMapBypass);
  EXPECT_EQ(b->GetInputMap(), midi);
  EXPECT_TRUE(b->Properties().inputMapBypass);
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), midi);

  Perform(std::make_unique<AssignInputMapAction>(token, a, nullptr, true));
  EXPECT_EQ(LastName(), L"Unassign input map");
}

TEST_F(AssignmentTest, SelectingTheAutomaticInputTakesItFromTracks) {
  Named('B')->SetInputMap(token, midi);
  Named('B')->SetInputMapBypass(token, true);
  Perform(std::make_unique<SelectAutoInputMapAction>(token, *arrangement, midi));
  EXPECT_EQ(Named('B')->GetInputMap(), nullptr);
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), midi);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Named('B')->GetInputMap(), midi);
  EXPECT_TRUE(Named('B')->Properties().inputMapBypass);  // cleared with the mapping, given back
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), nullptr);

  arrangement->SetAutoMidiInputMap(token, midi);
  Perform(std::make_unique<DeselectAutoInputMapAction>(*arrangement, midi));
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), midi);
}

TEST_F(AssignmentTest, DeviceMapOfTheSameDefinitionKeepsPresetAndParameter) {
  auto* definition = MakeObject<DeviceDefinition>();
  auto* other = MakeObject<DeviceDefinition>();
  auto* preset = MakeObject<Preset>(definition);
  auto* parameter = MakeObject<Parameter>(definition);
  auto* first = MakeObject<DeviceMap>();
  auto* same = MakeObject<DeviceMap>();
  auto* foreign = MakeObject<DeviceMap>();
  first->SetDeviceDefinition(token, definition);
  same->SetDeviceDefinition(token, definition);
  foreign->SetDeviceDefinition(token, other);
  Track* a = Named('A');
  a->SetDeviceMap(token, first);
  a->SetPreset(token, preset);
  a->SetParameter(token, parameter);

  Perform(std::make_unique<AssignDeviceMapAction>(a, same));
  EXPECT_EQ(a->GetPreset(), preset);
  EXPECT_EQ(a->GetParameter(), parameter);
  Perform(std::make_unique<AssignDeviceMapAction>(a, foreign));
  EXPECT_EQ(a->GetDeviceMap(), foreign);
  EXPECT_EQ(a->GetPreset(), nullptr);
  EXPECT_EQ(a->GetParameter(), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->GetDeviceMap(), same);
  EXPECT_EQ(a->GetPreset(), preset);

  // Unassigning the parameter keeps the track a parameter track.
  Perform(std::make_unique<AssignParameterAction>(a, nullptr));
  EXPECT_EQ(a->GetParameter(), nullptr);
  EXPECT_TRUE(a->IsParameterTrack());
  EXPECT_EQ(LastName(), L"Unassign parameter");
}

}  // namespace
