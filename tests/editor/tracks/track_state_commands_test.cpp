// Track state commands: which track of a chain a solo, mute, arm or bypass
// toggle reaches, the exclusive forms, one named undo step per toggle, and
// the view switches that leave no step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/tracks/plugin_editor_command.h"
#include "editor/tracks/track_state_commands.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

using Command = std::function<void(LockToken&, Track&, std::uint32_t)>;
using Field = bool TrackProperties::*;

// Applies the toggles to a chain and a lone track and reads the result as a short string with one
// place per track. The first test runs a table of cases, each with its undo and redo; the next
// ones cover the bypass toggles and the view switches, which act on different tracks of the chain.
// The later tests add selected events to see which of them hiding a lane deselects, and replace
// the plug-in editor switch to record the device it is given.
class TrackStateCommandsTest : public TrackActionTest {
 protected:
  // A chain A > B > C (C the chain end) and a lone track D.
  TrackStateCommandsTest() { Build("A0 B1 C2 D0"); }
  // Writes the letter of each track that has the field set and '-' for the others, in the order A
  // to D: with C and D set the result is "--CD".
  std::string StateOf(Field field) const {
    std::string out;
    for (char name : std::string("ABCD")) out += Named(name)->Properties().*field ? name : '-';
    return out;
  }
};

struct ToggleCase {
  const char* what;
  Command command;
  Field field;
  const char* before;  // tracks that have the state first
  char from;
  // For solo, 1 asks for the exclusive form and 4 switches to automatic solo, where 1 no longer
  // excludes, so 5 acts like 4. With 2 set, as in 2 or 6, nothing happens.
  std::uint32_t flags;
  const char* after;
  const wchar_t* undoName;  // none: no step
};

// A track of the chain that already has the state is the one toggled; if there is none, the chain
// end is. With "-B-D" armed and the command called on A, B is found and switched off, C is left
// alone, and D, in another chain, stays armed: "---D".
TEST_F(TrackStateCommandsTest, TogglesReachTheTrackOfTheChainThatCarriesTheState) {
  const Command solo = ToggleTrackSolo, mute = ToggleTrackMute, arm = ToggleTrackRecordArm;
  const Field soloField = &TrackProperties::solo, autoSolo = &TrackProperties::automaticSolo;
  const ToggleCase cases[] = {
      {"solo goes to the chain end", solo, soloField, "----", 'A', 0, "--C-", L"Toggle track solo"},
      {"a soloed middle track is toggled, not the end", solo, soloField, "-B--", 'A', 0, "----", L"Toggle track solo"},
      {"exclusive solo takes it from the others", solo, soloField, "---D", 'A', 1, "--C-", L"Toggle track solo"},
      {"plain solo leaves the others", solo, soloField, "---D", 'A', 0, "--CD", L"Toggle track solo"},
      {"bit 1 does nothing", solo, soloField, "----", 'A', 2, "----", nullptr},
      {"bits 1 and 2 do nothing", solo, soloField, "----", 'A', 6, "----", nullptr},
      {"flags 4 toggle automatic solo", solo, autoSolo, "----", 'A', 4, "--C-", L"Toggle track automatic solo"},
      {"flags 5 too, without exclusion", solo, autoSolo, "---D", 'A', 5, "--CD", L"Toggle track automatic solo"},
      {"mute goes to the chain end", mute, &TrackProperties::mute, "----", 'B', 0, "--C-", L"Toggle track mute"},
      {"a muted top is toggled", mute, &TrackProperties::mute, "A---", 'A', 0, "----", L"Toggle track mute"},
      {"exclusive mute", mute, &TrackProperties::mute, "---D", 'C', 1, "--C-", L"Toggle track mute"},
      {"arm goes to the chain end", arm, &TrackProperties::recordArm, "----", 'A', 0, "--C-",
       L"Toggle track record arm"},
      {"exclusive arm", arm, &TrackProperties::recordArm, "---D", 'A', 1, "--C-", L"Toggle track record arm"},
      {"an armed middle track is toggled", arm, &TrackProperties::recordArm, "-B-D", 'A', 0, "---D",
       L"Toggle track record arm"},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (char name : std::string("ABCD")) {
      Track* t = Named(name);
      // Each of the four tracks is set on or off, which also clears what the case before left
      // behind. Just the field of this case is set; the other fields keep their values.
      const bool on = std::string(c.before).find(name) != std::string::npos;
      if (c.field == &TrackProperties::solo) t->SetSolo(token, on);
      else if (c.field == &TrackProperties::automaticSolo) t->SetAutomaticSolo(token, on);
      else if (c.field == &TrackProperties::mute) t->SetMute(token, on);
      else t->SetRecordArm(token, on);
    }
    const std::string before = StateOf(c.field);
    // (The history keeps a limited number of steps: the newest tells.)
    const UndoItem* last = arrangement->History().LastDone();
    c.command(token, *Named(c.from), c.flags);
    EXPECT_EQ(StateOf(c.field), c.after);
    // A case without a name expects the newest step to be the same one as before the command.
    if (c.undoName == nullptr) {
      EXPECT_EQ(arrangement->History().LastDone(), last);
      continue;
    }
    ASSERT_NE(arrangement->History().LastDone(), last);
    EXPECT_EQ(LastName(), c.undoName);
    // An exclusive toggle changes several tracks, for example "---D" to "--C-". One undo has to
    // bring back the whole string, so switching the others off belongs to the same step.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(StateOf(c.field), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(StateOf(c.field), c.after);
  }
}

TEST_F(TrackStateCommandsTest, BypassTogglesActOnTheTrackOrTheParameterTracksOwner) {
  Track* lane = NewNamed('P');
  lane->SetParameterTrack(token, true);
  // Level 3 and the place before D put the lane directly under C at level 2, so C is its owner.
  lane->SetLevel(token, 3);
  arrangement->AddTrack(token, lane, Named('D'));
  arrangement->RebuildTrackStructure(token);
  ToggleInputMapBypass(token, *lane);
  EXPECT_TRUE(Named('C')->Properties().inputMapBypass);
  EXPECT_FALSE(lane->Properties().inputMapBypass);
  EXPECT_EQ(LastName(), L"Toggle input map bypass");
  // Called on the middle track, the bypass stays on B. Unlike solo or mute, it is not passed on to
  // the chain end.
  ToggleDeviceMapBypass(token, *Named('B'));
  EXPECT_TRUE(Named('B')->Properties().deviceMapBypass);
  EXPECT_EQ(LastName(), L"Toggle device map bypass");
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Named('B')->Properties().deviceMapBypass);
}

TEST_F(TrackStateCommandsTest, ViewSwitchesLeaveNoUndoStep) {
  const std::int32_t steps = arrangement->History().Count();
  ToggleMinimizeTrackLane(token, *Named('C'));
  EXPECT_TRUE(Named('C')->Properties().laneMinimized);
  ToggleHideTrackLane(token, *Named('D'));  // no chain child: nothing
  EXPECT_FALSE(Named('D')->IsLaneHidden());
  // A has B below it in the chain, so its lane can be hidden, while the lone D above was left as
  // it was.
  ToggleHideTrackLane(token, *Named('A'));
  EXPECT_TRUE(Named('A')->IsLaneHidden());
  // The child tracks of the chain end: C has none; a group has.
  ToggleCollapseChildTracks(token, *Named('A'));
  // Called on A, the command looks at the chain end C, which has no child tracks to collapse.
  EXPECT_FALSE(Named('C')->Properties().childTracksCollapsed);
  EXPECT_EQ(arrangement->History().Count(), steps);
}

// A parameter event on a track, selected.
Event* AddSelectedEvent(LockToken& token, Arrangement& arrangement, Track& track, std::int64_t position,
                        std::int32_t bundle) {
  Event* e = CreateEvent(EventKind::Param);
  e->position = position;
  e->bundle = bundle;
  e->SetTrack(&track);
  EventEditScope scope(token, arrangement);
  // Insert and SetSelected have to stand between Begin and Commit. The event's position, bundle
  // and track are filled in before it is inserted.
  scope.Begin();
  scope.Insert(e, nullptr);
  scope.SetSelected(e, true);
  scope.Commit();
  return e;
}

// Two events share bundle 7, one on A and one on D, so deselecting the one on A takes the one on D
// with it. Bundle 0 ties nothing together: `elsewhere` has it like `onTop` and still stays
// selected on C.
TEST_F(TrackStateCommandsTest, HidingALaneOrChildTracksDeselectsTheirEventsShowingSelectsNothing) {
  Event* onTop = AddSelectedEvent(token, *arrangement, *Named('A'), 0, 0);
  Event* laneMate = AddSelectedEvent(token, *arrangement, *Named('D'), 20, 7);
  Event* inLane = AddSelectedEvent(token, *arrangement, *Named('A'), 40, 7);
  Event* elsewhere = AddSelectedEvent(token, *arrangement, *Named('C'), 60, 0);
  ToggleHideTrackLane(token, *Named('A'));
  EXPECT_FALSE(onTop->IsSelected());
  EXPECT_FALSE(inLane->IsSelected());
  EXPECT_FALSE(laneMate->IsSelected()) << "the whole lane goes with the event";
  EXPECT_TRUE(elsewhere->IsSelected());
  // The second call shows the lane again. The selection is not remembered, so the event stays
  // deselected.
  ToggleHideTrackLane(token, *Named('A'));
  EXPECT_FALSE(onTop->IsSelected());

  // A group with child tracks: hiding them deselects the events on them.
  Named('D')->SetGroupTrack(token, true);
  Track* child = NewNamed('E');
  child->SetLevel(token, 1);
  // Added at the end of the list, after D, and at level 1, which makes it a child of the group D.
  arrangement->AddTrack(token, child, nullptr);
  arrangement->RebuildTrackStructure(token);
  Event* onChild = AddSelectedEvent(token, *arrangement, *child, 80, 0);
  Event* onGroup = AddSelectedEvent(token, *arrangement, *Named('D'), 90, 0);
  ToggleHideChildTracks(token, *Named('D'));
  EXPECT_TRUE(Named('D')->Properties().childTracksHidden);
  EXPECT_FALSE(onChild->IsSelected());
  // Hiding the children concerns the tracks below the group, so the event on D itself keeps its
  // selection.
  EXPECT_TRUE(onGroup->IsSelected());
  EXPECT_TRUE(elsewhere->IsSelected());
  ToggleCollapseChildTracks(token, *Named('D'));
  EXPECT_TRUE(Named('D')->Properties().childTracksCollapsed);
}

}  // namespace

namespace {

TEST_F(TrackStateCommandsTest, ThePluginEditorIsTheNearestPluginDeviceAbove) {
  std::vector<Track*> switched;
  // Takes the place of the real switch and notes which device track it is called with. A call that
  // finds no plug-in device leaves no entry.
  ThePluginEditorSwitch() = [&](LockToken&, Arrangement&, Track& device) { switched.push_back(&device); };
  auto* plugin = MakeObject<DeviceMap>();
  plugin->SetPluginFile(token, L"C:\\Plugins\\Reverb.dll", 1234, -1);
  ASSERT_TRUE(plugin->IsPluginOrReWire());
  auto* midi = MakeObject<DeviceMap>();
  midi->EnableMidiOutput(token);
  Named('A')->SetDeviceMap(token, plugin);
  // From C the search climbs past B, which has no device yet, to A; from A it finds A itself. D
  // has nothing above it and adds nothing.
  for (char from : std::string("CAD")) TogglePluginEditor(token, *Named(from));  // D: no device above
  // Now B has a MIDI mapping between C and the plug-in on A. The search ends at this nearest
  // device and does not go on to A, so the list stays at two entries.
  Named('B')->SetDeviceMap(token, midi);
  TogglePluginEditor(token, *Named('C'));  // the nearest device plays MIDI
  // The function refers to the local `switched`, so it is emptied before the test ends.
  ThePluginEditorSwitch() = {};
  EXPECT_EQ(switched, (std::vector<Track*>{Named('A'), Named('A')}));
}

}  // namespace
