// The track makers: each returns its action unperformed, named by the state
// it found, and the name stays through undo and redo.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "actions/tracks/bounce_track_actions.h"
#include "actions/tracks/delete_track_actions.h"
#include "actions/tracks/move_track_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "actions/tracks/track_value_actions.h"
#include "editor/tracks/track_action_makers.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

// Calls each maker on a small layout and checks that nothing moves until the action is performed.
// In the layout string a letter names a track and the digit is its level, so A has the child B,
// and C and D stand alone. A table runs the makers through one common signature; a second test
// performs a toggle and follows its name through undo and redo. The last test covers the
// formatting of preset names.
class TrackActionMakersTest : public TrackActionTest {
 protected:
  TrackActionMakersTest() { Build("A0 B1 C0 D0"); }
};

// One row of the table. `make` brings makers with different parameters to one form: each lambda
// takes the token, the track and a second track, and leaves unnamed what its maker does not need.
struct MakerCase {
  const char* maker;
  std::function<std::unique_ptr<EditAction>(LockToken&, Track& track, Track& other)> make;
  const wchar_t* name;
};

TEST_F(TrackActionMakersTest, EveryMakerReturnsItsActionUnperformedWithItsUndoName) {
  // The edited copy for the properties row. It is never added to the arrangement, so the layout
  // check is not disturbed and the test has to delete it at the end.
  Track* copy = NewNamed('X');
  const MakerCase cases[] = {
      {"gain on", [](LockToken&, Track& t, Track&) { return MakeToggleGainControlAction(t); }, L"Enable gain control"},
      {"pan on", [](LockToken&, Track& t, Track&) { return MakeTogglePanControlAction(t); }, L"Enable pan control"},
      {"peak on", [](LockToken&, Track& t, Track&) { return MakeTogglePeakMeterAction(t); }, L"Enable peak meter"},
      {"rms on", [](LockToken&, Track& t, Track&) { return MakeToggleRmsMeterAction(t); }, L"Enable RMS meter"},
      {"bounce mode", [](LockToken&, Track& t, Track&) { return MakeSetBounceModeAction(t); },
       L"Set realtime recording bounce mode"},
      {"disable bounce", [](LockToken& k, Track& t, Track&) { return MakeDisableBounceModeAction(k, t); },
       L"Disable bounce mode"},
      {"unload", [](LockToken&, Track& t, Track&) { return MakeToggleUnloadPluginsAction(t); },
       L"Toggle unload plugins option"},
      {"group on", [](LockToken&, Track& t, Track&) { return MakeToggleGroupTrackOptionAction(t); },
       L"Enable group track option"},
      {"cut", [](LockToken& k, Track& t, Track&) { return MakeCutTrackAction(k, t); }, L"Cut track"},
      {"cut group", [](LockToken& k, Track& t, Track&) { return MakeCutTrackGroupAction(k, t); }, L"Cut track group"},
      {"properties", [copy](LockToken&, Track& t, Track&) { return MakeEditTrackPropertiesAction(t, *copy); },
       L"Edit track properties"},
      {"children out", [](LockToken&, Track& t, Track&) { return MakeMoveChildTracksOutOfGroupAction(t); },
       L"Move child tracks out of group track"},
      {"move", [](LockToken&, Track& t, Track& o) { return MakeMoveTrackAction(t, &o, 0, true); },
       L"Move track group"},
      {"bounce record", [](LockToken&, Track& t, Track&) { return MakeToggleTrackBounceRecordAction(t, false); },
       L"Toggle track bounce record"},
      {"bounce playback",
       [](LockToken&, Track& t, Track&) { return MakeToggleTrackBouncePlaybackAction(t, true); },
       L"Toggle track bounce playback"},
      {"new group",
       [](LockToken& k, Track& t, Track& o) {
         auto* group = new Track(k);
         return MakeMoveToNewGroupAction(k, *group, t, o);
       },
       L"Move to new group"},
  };
  // Read once before the loop, not per case: no maker may change the layout or the history, so the
  // same values have to hold for each row. A maker that performed its action would show up here in
  // its own row.
  const std::string layout = Layout();
  const std::int32_t steps = arrangement->History().Count();
  for (const MakerCase& c : cases) {
    SCOPED_TRACE(c.maker);
    // The action lives for one turn of the loop and is destroyed without having been performed, so
    // the next maker finds the same tracks.
    std::unique_ptr<EditAction> action = c.make(token, *Named('A'), *Named('D'));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsDone());
    EXPECT_EQ(action->GetName(), c.name);
    EXPECT_EQ(Layout(), layout);
    EXPECT_EQ(arrangement->History().Count(), steps);
  }
  copy->DeleteSelf(token);
}

TEST_F(TrackActionMakersTest, AToggleKeepsTheNameItWasMadeWith) {
  Track* a = Named('A');
  // With the gain already on, the maker finds it enabled and names the action "Disable gain
  // control". In the table above the same maker meets a track without it and answers "Enable gain
  // control".
  a->SetFaderControls(token, true, false, 0, kMinLevel, 0);
  Perform(MakeToggleGainControlAction(*a));
  EXPECT_FALSE(a->Properties().gainEnabled);
  // The gain is off by now, so a name worked out from the current state would read "Enable gain
  // control". This check shows that the name was fixed when the action was made.
  EXPECT_EQ(LastName(), L"Disable gain control");
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(a->Properties().gainEnabled);
  // Last still gives the step after it was undone, which is how the name can be read here.
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Disable gain control");
  ASSERT_TRUE(Redo());
  EXPECT_FALSE(a->Properties().gainEnabled);
}

// The second case has braces in the preset's name. Put into the format string, `{x}` would be read
// as a replacement field; passed as an argument it comes out unchanged, as "{x} Preset 1".
TEST(FormatPresetNameTest, TheNameIsAnArgumentOfTheFormat) {
  EXPECT_EQ(FormatPresetName(L"Strings", 3), L"Strings Preset 3");
  EXPECT_EQ(FormatPresetName(L"{x}", 1), L"{x} Preset 1");
}

}  // namespace
