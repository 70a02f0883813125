/*
 * Checks the actions that change values and options of single tracks: faders, transpose, composite
 * and peak meter options, the fader track and the properties dialog. A test reads the track after
 * Perform and again after Undo, and some also check the action's name or what redo gives. The
 * surface gesture is the exception, as it writes to the history itself and is driven through Move.
 */
#include <gtest/gtest.h>

#include "actions/tracks/surface_gain_value_action.h"
#include "actions/tracks/track_option_actions.h"
#include "actions/tracks/track_value_actions.h"
#include "model/devices/device_map.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

using ValueTest = TrackActionTest;

TEST_F(ValueTest, ValuesAreStoredClampedAndUndone) {
  Build("A0");
  Track* a = Named('A');
  struct Case {
    std::unique_ptr<EditAction> action;
    // Picks the one value the action changes, so that the same loop can check all the actions.
    int (*read)(const Track&);
    int stored;
  };
  // The first three inputs lie outside their ranges and are stored at the limit: 1500 as 1200,
  // -6000 as -4800 and 130 as 100. The transpose of 7 is within range and stays.
  Case cases[] = {
      {std::make_unique<SetGainValueAction>(a, 1500), [](const Track& t) { return t.GetGain(); }, 1200},
      {std::make_unique<SetSendValueAction>(a, -6000), [](const Track& t) { return t.GetSend(); }, -4800},
      {std::make_unique<SetPanValueAction>(a, 130), [](const Track& t) { return t.GetPan(); }, 100},
      {std::make_unique<SetTransposeValueAction>(a, 7), [](const Track& t) { return int{t.Properties().transpose}; },
       7},
  };
  for (Case& c : cases) {
    const int before = c.read(*a);
    Perform(std::move(c.action));
    EXPECT_EQ(c.read(*a), c.stored);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(c.read(*a), before);
  }
  // Transposing stays switched off.
  Perform(std::make_unique<SetTransposeValueAction>(a, 5));
  // The action stores the amount and leaves the switch alone.
  EXPECT_FALSE(a->Properties().transposeEnabled);
}

TEST_F(ValueTest, SurfaceGestureOverTwoTracksIsOneStep) {
  Build("A0 B0");
  SurfaceGainGesture gesture;
  gesture.Move(token, *Named('A'), -100);
  gesture.Move(token, *Named('A'), -200);
  gesture.Move(token, *Named('B'), 300);
  // Three moves over two tracks make one step. Its undo takes A back to 0, the gain before the
  // first move, and not to -100.
  EXPECT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(Named('A')->GetGain(), -200);
  EXPECT_EQ(Named('B')->GetGain(), 300);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Named('A')->GetGain(), 0);
  EXPECT_EQ(Named('B')->GetGain(), 0);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Named('A')->GetGain(), -200);
  EXPECT_EQ(Named('B')->GetGain(), 300);
  // Once the history moved, the next move starts a new step.
  ASSERT_TRUE(Undo());
  gesture.Move(token, *Named('A'), 50);
  EXPECT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(Named('A')->GetGain(), 50);
}

TEST_F(ValueTest, OptionsSwitchAndNameByState) {
  Build("G0 A1");
  Track* g = Named('G');
  // Set first to show that the two kinds exclude each other: turning the composite option on takes
  // the group flag away, and undo has to put it back.
  g->SetGroupTrack(token, true);
  Perform(std::make_unique<ToggleCompositeTrackOptionAction>(g));
  // The name says "Enable" because the option was off when the action was made.
  EXPECT_EQ(LastName(), L"Enable composite track option");
  EXPECT_TRUE(g->IsCompositeTrack());
  EXPECT_FALSE(g->IsGroupTrack());
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(g->IsGroupTrack());
  EXPECT_FALSE(g->IsCompositeTrack());

  Perform(std::make_unique<TogglePeakMeterAction>(g));
  EXPECT_EQ(LastName(), L"Enable peak meter");
  EXPECT_TRUE(g->Properties().peakMeter);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(g->Properties().peakMeter);
}

TEST_F(ValueTest, FaderTrackTakesOverThePreviousOnesValues) {
  Build("E0 S1");
  Track* e = Named('E');
  Track* s = Named('S');
  s->SetFaderControls(token, true, true, -600, -1000, 20);
  // Gain and pan go from S to E together with their switches, and S falls back to 0 for both.
  Perform(std::make_unique<SetFaderTrackAction>(e, s));
  EXPECT_TRUE(e->Properties().gainEnabled && e->Properties().panEnabled);
  EXPECT_EQ(e->GetGain(), -600);
  EXPECT_EQ(e->GetPan(), 20);
  EXPECT_FALSE(s->Properties().gainEnabled || s->Properties().panEnabled);
  EXPECT_EQ(s->GetGain(), 0);
  EXPECT_EQ(s->GetPan(), 0);
  // The send is not part of the exchange and stays with S.
  EXPECT_EQ(s->GetSend(), -1000);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(e->HasFaderControl());
  EXPECT_EQ(s->GetGain(), -600);
  EXPECT_TRUE(s->Properties().gainEnabled);
}

TEST_F(ValueTest, PropertiesDialogAppliesTheShownName) {
  Build("A0");
  Track* a = Named('A');
  // The dialog's edits are made on a copy, so A keeps its old values until the action is
  // performed.
  Track edited(token, *a);
  edited.SetName(token, L"Lead");
  edited.SetColor(token, true, 0x123456);
  Perform(std::make_unique<EditTrackPropertiesAction>(a, edited));
  EXPECT_EQ(a->GetName(), L"Lead");
  EXPECT_EQ(a->Properties().colour, 0x123456u);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->GetName(), L"A");
  // Undo also has to switch the colour off again, since A had none before.
  EXPECT_FALSE(a->Properties().colourEnabled);
}

TEST_F(ValueTest, PropertiesKeepTheOwnNameOfATrackShowingItsDevice) {
  Build("A0");
  Track* a = Named('A');
  auto* synth = MakeObject<DeviceMap>();
  synth->SetName(token, L"Synth");
  a->SetDeviceMap(token, synth);
  a->SetUseDeviceName(token, true);
  ASSERT_EQ(a->GetDisplayName(), L"Synth");
  Track edited(token, *a);
  // Just the colour is edited. The copy shows "Synth", and that shown name must not be stored as
  // A's own name.
  edited.SetColor(token, true, 0x123456);
  Perform(std::make_unique<EditTrackPropertiesAction>(a, edited));
  EXPECT_EQ(a->GetName(), L"A");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->GetName(), L"A");
  EXPECT_TRUE(a->Properties().useDeviceName);
  // Redo applies the edit a second time and must keep the own name "A" as well.
  ASSERT_TRUE(Redo());
  EXPECT_EQ(a->GetName(), L"A");
  EXPECT_EQ(a->GetDisplayName(), L"Synth");
}

}  // namespace
