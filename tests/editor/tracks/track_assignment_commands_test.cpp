// Assignments to a track: the device mapping with the re-mapping of its
// parameter tracks and the chain's fader and meter, also from the selector
// menu; the preset; the properties dialog applied from an edited copy.
#include <gtest/gtest.h>

#include <vector>

#include "core/refs/object_ref.h"
#include "editor/menus/rack_selector_choices.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_windows.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

// Runs the assignment commands on a track T whose four lanes carry a volume controller, a pan
// controller, a plug-in parameter and a level, and compares the lanes before and after. The
// fixture holds two device definitions, so a new mapping can either keep the definition or change
// it. The second fixture, further down, replaces the properties dialog by a function that edits
// the copy and returns an answer. In both, the history shows whether a command made one step or
// none.
class TrackAssignmentCommandsTest : public TrackActionTest {
 protected:
  TrackAssignmentCommandsTest() {
    first = MakeObject<DeviceDefinition>();
    second = MakeObject<DeviceDefinition>();
    volume = Controller(first, 7);
    pan = Controller(first, 10);
    plugin = MakeObject<Parameter>(first);
    plugin->SetKind(token, parameter_kind::kPlugin);
    level = MakeObject<Parameter>(first);
    level->SetKind(token, parameter_kind::kLevel);
    // The second definition has controller 7 as well, so `volume` has a counterpart there.
    newVolume = Controller(second, 7);
    // Controller 11 is there so that `pan`, number 10, meets another controller with a different
    // number and must not be matched to it.
    Controller(second, 11);
    synth = Map(first);
    // A different mapping object with the same definition as `synth`: assigning it changes the
    // device but leaves the lanes' parameters valid.
    sameKind = Map(first);
    other = Map(second);
    Build("T0 a1 b1 c1 d1 U0");
    track = Named('T');
    track->SetDeviceMap(token, synth);
    Lane('a', volume);
    Lane('b', pan);
    Lane('c', plugin);
    Lane('d', level);
    arrangement->RebuildTrackStructure(token);
  }
  Parameter* Controller(DeviceDefinition* definition, int number) {
    auto* p = MakeObject<Parameter>(definition);
    p->SetMidiMessage(token, parameter_kind::kControlChange, static_cast<std::uint8_t>(number));
    return p;
  }
  DeviceMap* Map(DeviceDefinition* definition) {
    auto* map = MakeObject<DeviceMap>();
    map->EnableMidiOutput(token);
    map->SetDeviceDefinition(token, definition);
    return map;
  }
  void Lane(char name, Parameter* parameter) {
    Named(name)->SetParameterTrack(token, true);
    Named(name)->SetParameter(token, parameter);
  }
  // Gives the parameters in the order of lanes a, b, c and d, with null for a lane that has none,
  // so one comparison covers the four lanes.
  std::vector<DatabaseObject*> LaneParameters() const {
    std::vector<DatabaseObject*> out;
    for (char name : std::string("abcd")) out.push_back(Named(name)->GetParameter());
    return out;
  }

  DeviceDefinition *first, *second;
  Parameter *volume, *pan, *plugin, *level, *newVolume;
  DeviceMap *synth, *sameKind, *other;
  Track* track;
};

// The lanes start as volume (7), pan (10), plug-in and level. In the new definition 7 is found
// again, 10 is not, a plug-in parameter is not carried over, and the level does not depend on the
// definition.
TEST_F(TrackAssignmentCommandsTest, ANewDefinitionRemapsTheParameterTracksByKindInOneStep) {
  const std::vector<DatabaseObject*> before = LaneParameters();
  const std::int32_t steps = arrangement->History().Count();
  AssignTrackDevice(token, *track, other);
  EXPECT_EQ(track->GetDeviceMap(), other);
  // The controller finds its number, the one without a match and the plug-in
  // parameter lose theirs, the level stays.
  EXPECT_EQ(LaneParameters(), (std::vector<DatabaseObject*>{newVolume, nullptr, nullptr, level}));
  // The mapping and the changed lanes share one step, so the single undo below has to bring back
  // the device and the lanes together.
  ASSERT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(LastName(), L"Assign device map");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(track->GetDeviceMap(), synth);
  EXPECT_EQ(LaneParameters(), before);
}

TEST_F(TrackAssignmentCommandsTest, AMappingOfTheSameDefinitionLeavesTheParameterTracks) {
  const std::vector<DatabaseObject*> before = LaneParameters();
  AssignTrackDevice(token, *track, sameKind);
  EXPECT_EQ(track->GetDeviceMap(), sameKind);
  EXPECT_EQ(LaneParameters(), before);
  AssignTrackDevice(token, *track, nullptr);
  EXPECT_EQ(LastName(), L"Unassign device map");
  // Without a device there is no definition to search, so even the volume controller loses its
  // parameter. The level stays here too.
  EXPECT_EQ(LaneParameters(), (std::vector<DatabaseObject*>{nullptr, nullptr, nullptr, level}));
}

TEST_F(TrackAssignmentCommandsTest, AnAudioMappingGivesAChainWithoutFaderOrMeterBothAtItsEnd) {
  auto* audio = MakeObject<DeviceMap>();
  audio->EnableAudio(token);
  audio->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  // Guards the setup: the fader and the meter are expected because the mapping has audio channels,
  // so a mapping without them would make the checks below pointless.
  ASSERT_TRUE(audio->HasAudioChannels());
  // U stands alone at level 0 and is therefore the end of its own chain, which is where both
  // controls are to appear.
  Track* plain = Named('U');
  // Chosen from the selector menu, which runs the same command.
  ASSERT_TRUE(ApplyDeviceChoice(*plain, 900, 900, {audio->GetId()}));
  EXPECT_EQ(plain->GetDeviceMap(), audio);
  EXPECT_TRUE(plain->HasFaderControl());
  EXPECT_TRUE(plain->Properties().peakMeter);
  // The fader and the meter were added in the same step as the mapping, so one undo removes both.
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(plain->HasFaderControl());
  EXPECT_FALSE(plain->HasMeter());
  // A chain that has a meter keeps its controls as they are.
  plain->SetMeters(token, false, true);
  // The fader is still absent here, but the RMS or peak meter alone is enough for the command to
  // add nothing.
  AssignTrackDevice(token, *plain, audio);
  EXPECT_FALSE(plain->HasFaderControl());
}

TEST_F(TrackAssignmentCommandsTest, AssigningWhatIsAssignedMakesNoStep) {
  auto* preset = MakeObject<Preset>(first);
  AssignTrackPreset(token, *track, preset);
  EXPECT_EQ(LastName(), L"Assign preset");
  const std::int32_t steps = arrangement->History().Count();
  AssignTrackPreset(token, *track, preset);
  // T was given no fader in the setup, so asking for no fader track changes nothing and must not
  // add a step either.
  SetFaderTrack(token, *track, nullptr);
  EXPECT_EQ(arrangement->History().Count(), steps);
  AssignTrackPreset(token, *track, nullptr);
  EXPECT_EQ(LastName(), L"Unassign preset");
}

TEST_F(TrackAssignmentCommandsTest, FaderAndMeterTracksMoveWithinTheChain) {
  // Each track is one level below the one before, so the three form a single chain with C at its
  // end.
  Build("A0 B1 C2");
  Track* top = Named('A');
  Track* end = Named('C');
  end->SetFaderControls(token, true, true, -300, kMinLevel, 10);
  SetFaderTrack(token, *end, top);
  EXPECT_EQ(LastName(), L"Set fader track");
  EXPECT_TRUE(top->HasFaderControl());
  // The gain of -300 set on C arrives at A: the fader's values move with it and are not reset.
  EXPECT_EQ(top->GetGain(), -300);
  EXPECT_FALSE(end->HasFaderControl());
  const std::int32_t steps = arrangement->History().Count();
  // The command is again called with C, which has no fader any more. It has to look at the whole
  // chain to see that A already holds it.
  SetFaderTrack(token, *end, top);  // already there
  EXPECT_EQ(arrangement->History().Count(), steps);
  SetMeterTrack(token, *end, Named('B'));
  EXPECT_EQ(LastName(), L"Set meter track");
  EXPECT_TRUE(Named('B')->HasMeter());
}

// Lets the properties command run without a window. `kinds` collects the kind of each dialog asked
// for, in order, and the first test compares the whole list at its end.
class TrackPropertiesCommandTest : public TrackActionTest {
 protected:
  // Runs `edit` on the copy the dialog gets and answers `result`.
  TrackPropertiesDialogRunner Dialog(std::function<void(Track&)> edit, int result) {
    // `edit` and `result` are captured by value because the returned function runs after Dialog's
    // own parameters are gone.
    return [this, edit, result](TrackPropertiesDialogKind kind, ObjectRef& copy, int) {
      kinds.push_back(kind);
      auto* t = static_cast<Track*>(copy.Get());
      EXPECT_NE(t, nullptr);
      EXPECT_EQ(t->GetArrangement(), nullptr) << "the copy is never part of the arrangement";
      // EXPECT_NE reports a null copy but does not stop the test, so the pointer is checked again
      // before it is used.
      if (t != nullptr) edit(*t);
      return result;
    };
  }
  std::vector<TrackPropertiesDialogKind> kinds;
};

TEST_F(TrackPropertiesCommandTest, OkAppliesTheEditedCopyOnceCancelAndAVanishedTrackNothing) {
  // P is a lane below B, the end of the chain A > B, and C stands alone. That gives one track for
  // each of the three dialog kinds.
  Build("A0 B1 P2 C0");
  Named('P')->SetParameterTrack(token, true);
  arrangement->RebuildTrackStructure(token);
  ObjectRef link;
  link.SetTarget(token, Named('C'));
  const std::int32_t steps = arrangement->History().Count();
  // The answer 1 is OK and 2 is Cancel. The edit changes the name on the copy, and the command
  // carries it over to C.
  EditTrackProperties(link, 3, Dialog([&](Track& t) { t.SetName(token, L"{x}"); }, 1));
  // The track now has to be looked up by '{', the first character of its new name.
  EXPECT_EQ(Named('{')->GetName(), L"{x}");
  ASSERT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(LastName(), L"Edit track properties");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Named('C')->GetName(), L"C");

  // Cancelled: the name Z was set on the copy and goes no further.
  EditTrackProperties(link, -1, Dialog([&](Track& t) { t.SetName(token, L"Z"); }, 2));
  EXPECT_EQ(Named('C')->GetName(), L"C");
  // The count still includes the undone step, so a new step taking its place would leave the count
  // as it was. The change counter tells the two apart.
  const auto changes = arrangement->History().ChangeCounter();
  EditTrackProperties(link, -1, Dialog([](Track&) {}, 1));
  EXPECT_EQ(arrangement->History().ChangeCounter(), changes) << "an unchanged OK makes no step";
  EXPECT_NE(arrangement->History().FirstUndone(), nullptr) << "the undone step is still there to redo";
  // The edit deletes the real track while the dialog is open, then answers OK. The command has to
  // find out after the dialog, not just before it, that the link no longer leads to a track.
  EditTrackProperties(link, -1, Dialog([&](Track&) { Named('C')->DeleteSelf(token); }, 1));
  EXPECT_EQ(Named('C'), nullptr);
  EXPECT_EQ(arrangement->History().Count(), steps + 1);

  ObjectRef effect, lane;
  effect.SetTarget(token, Named('A'));
  lane.SetTarget(token, Named('P'));
  EditTrackProperties(effect, -1, Dialog([](Track&) {}, 2));
  EditTrackProperties(lane, -1, Dialog([](Track&) {}, 2));
  // C was opened four times as a plain track, then A, which has a chain below it, as an effect
  // track, and P as a parameter track.
  EXPECT_EQ(kinds, (std::vector<TrackPropertiesDialogKind>{
                       TrackPropertiesDialogKind::kTrack, TrackPropertiesDialogKind::kTrack,
                       TrackPropertiesDialogKind::kTrack, TrackPropertiesDialogKind::kTrack,
                       TrackPropertiesDialogKind::kEffectTrack,
                       TrackPropertiesDialogKind::kParameterTrack}));
}

TEST_F(TrackPropertiesCommandTest, AGroupTurnedPlainMovesItsChildrenOutInTheSameStep) {
  Build("G0 x1 y1 z0");
  Named('G')->SetGroupTrack(token, true);
  arrangement->RebuildTrackStructure(token);
  ObjectRef link;
  link.SetTarget(token, Named('G'));
  const std::int32_t steps = arrangement->History().Count();
  // The edit clears the group flag on the copy and touches no child. Moving x and y from level 1
  // to 0 is the command's own work.
  EditTrackProperties(link, -1, Dialog([&](Track& t) { t.SetGroupTrack(token, false); }, 1));
  EXPECT_EQ(Layout(), "G0 x0 y0 z0");
  EXPECT_FALSE(Named('G')->IsGroupTrack());
  // The cleared flag and the two moved children make one step, so one undo restores the flag and
  // both levels.
  ASSERT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(LastName(), L"Edit track properties");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "G0 x1 y1 z0");
  EXPECT_TRUE(Named('G')->IsGroupTrack());
}

}  // namespace
