// Structure commands: effect tracks inserted and moved with the fader and
// meters following the top of the chain, deletions of tracks, chains and
// groups in one step, moves among siblings and under another track, and
// new groups with their names and levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/refs/object_ref.h"
#include "editor/tracks/track_group_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

// Tests read the tracks as text: Layout gives initials with levels, so "A0 B1" is B one level
// under A, and Controls gives "B/B" when B holds both fader and meter. Comparing both again after
// Undo shows that a step restores everything it moved.
class TrackStructureCommandsTest : public TrackActionTest {
 protected:
  // The gain of -600 marks this fader, so a test can tell that its value moved to the new track
  // and not just the flag.
  void Fader(char name) { Named(name)->SetFaderControls(token, true, true, -600, kMinLevel, 5); }
  void Meter(char name) { Named(name)->SetMeters(token, true, false); }
  // The tracks with a fader and with a meter, by name.
  std::string Controls() const {
    std::string out;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      if (t->HasFaderControl()) out += static_cast<char>(t->GetName().empty() ? '?' : t->GetName()[0]);
    out += '/';
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      if (t->HasMeter()) out += static_cast<char>(t->GetName().empty() ? '?' : t->GetName()[0]);
    return out;
  }
  DeviceMap* BusSend() {
    auto* send = MakeObject<DeviceMap>();
    send->SetName(token, L"Send");
    send->SetBusIndex(token, 1);
    send->EnableAudio(token);
    send->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    return send;
  }
  // A failed ASSERT leaves only this helper, so the calling test runs on. The count has to be
  // taken before the command, since steps already recorded are part of it.
  void ExpectOneStep(std::int32_t steps, const wchar_t* name) {
    ASSERT_EQ(arrangement->History().Count(), steps + 1);
    EXPECT_EQ(LastName(), name);
  }
};

TEST_F(TrackStructureCommandsTest, AnEffectTrackTakesOverTheFaderOfTheTrackItGoesAbove) {
  Build("S0");
  Fader('S');
  Meter('S');
  const std::int32_t steps = arrangement->History().Count();
  Track* fx = InsertEffectTrack(token, nullptr, *Named('S'), true);
  ASSERT_NE(fx, nullptr);
  // The empty effect track has a name that starts with '<', so it shows as '<' here and not as the
  // '?' Controls gives a nameless track.
  EXPECT_EQ(Layout(), "<0 S1");
  EXPECT_EQ(Controls(), "</<");
  EXPECT_EQ(fx->GetGain(), -600);
  EXPECT_EQ(arrangement->GetFocusTrack(), fx);
  ExpectOneStep(steps, L"Insert empty effect track on 'S' track");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "S0");
  EXPECT_EQ(Controls(), "S/S");
}

TEST_F(TrackStructureCommandsTest, ABusSendEffectNeverMovesFaderOrMeterAndNamesAreArguments) {
  Build("A0 {1");  // a track named "{x}" as the chain end
  // Braces in either name must come out of the step's name unchanged and not be filled in as
  // placeholders.
  Named('{')->SetName(token, L"{x}");
  Fader('{');
  Meter('{');
  DeviceMap* send = BusSend();
  send->SetName(token, L"{y}");
  InsertEffectTrack(token, send, *Named('{'), false);
  EXPECT_EQ(Controls(), "{/{");
  EXPECT_EQ(LastName(), L"Insert '{y}' on '{x}' track");
}

TEST_F(TrackStructureCommandsTest, DeletingAChainEndDeletesTheWholeChainInOneStep) {
  Build("A0 B1 C2 D0");
  const std::int32_t steps = arrangement->History().Count();
  // C ends the chain A, B, C, so the two effects above it go as well; D, at level 0, is outside
  // the chain.
  DeleteTrack(token, *Named('C'), false, false);
  EXPECT_EQ(Layout(), "D0");
  ExpectOneStep(steps, L"Delete track");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "A0 B1 C2 D0");
}

TEST_F(TrackStructureCommandsTest, DeletingAMiddleEffectPassesItsFaderToItsChainChild) {
  Build("A0 B1 P2 C2");
  Named('P')->SetParameterTrack(token, true);
  // The flag alone does not regroup the tracks. After the rebuild P no longer counts as a second
  // branch under B, so C is B's chain child and can inherit the fader.
  arrangement->RebuildTrackStructure(token);
  Fader('B');
  const std::int32_t steps = arrangement->History().Count();
  DeleteTrack(token, *Named('B'), false, false);
  // The parameter track belongs to the chain's end, which keeps it.
  EXPECT_EQ(Layout(), "A0 P1 C1");
  EXPECT_EQ(Controls(), "C/");
  EXPECT_EQ(Named('C')->GetGain(), -600);
  ExpectOneStep(steps, L"Delete effect track");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "A0 B1 P2 C2");
  EXPECT_EQ(Controls(), "B/");
}

TEST_F(TrackStructureCommandsTest, DeleteOnAGroupWithCollapsedChildrenDeletesTheGroup) {
  Build("G0 x1 y1 z0");
  Named('G')->SetGroupTrack(token, true);
  Named('G')->SetChildTracksCollapsed(token, true);
  arrangement->RebuildTrackStructure(token);
  // With the third argument false the children go with the group. The call after the undo passes
  // true, and x and y then rise from level 1 to 0.
  DeleteTrack(token, *Named('G'), false, false);
  EXPECT_EQ(Layout(), "z0");
  EXPECT_EQ(LastName(), L"Delete track group");
  ASSERT_TRUE(Undo());
  // Only this track: the children stay.
  DeleteTrack(token, *Named('G'), true, false);
  EXPECT_EQ(Layout(), "x0 y0 z0");
}

TEST_F(TrackStructureCommandsTest, MovesAmongSiblingsStopAtTheEnds) {
  Build("A0 B0 b1 C0");
  const std::int32_t steps = arrangement->History().Count();
  // A is already first and C last, so neither move has anywhere to go and no step may be recorded.
  track_commands::MoveTrack(token, *Named('A'), -1);
  track_commands::MoveTrack(token, *Named('C'), +1);
  EXPECT_EQ(arrangement->History().Count(), steps);
  // One place counts a whole sibling with what lies under it: A passes B and b together.
  track_commands::MoveTrack(token, *Named('A'), +1);
  EXPECT_EQ(Layout(), "B0 b1 A0 C0");
  // A distance past the end is cut to what is there, so +5 puts B last, with b still under it.
  track_commands::MoveTrack(token, *Named('B'), +5);
  EXPECT_EQ(Layout(), "A0 C0 B0 b1");
  track_commands::MoveTrack(token, *Named('b'), -3);  // the chain top moves
  EXPECT_EQ(Layout(), "B0 b1 A0 C0");
  // C becomes the last child of B, after b, and takes level 1.
  MoveTrackUnder(token, *Named('C'), *Named('B'));
  EXPECT_EQ(Layout(), "B0 b1 C1 A0");
  const std::int32_t before = arrangement->History().Count();
  MoveTrackUnder(token, *Named('B'), *Named('C'));  // into itself
  EXPECT_EQ(arrangement->History().Count(), before);
  MoveTrackUnder(token, *Named('A'), *Named('C'));  // under a track without children
  EXPECT_EQ(Layout(), "B0 b1 C1 A2");
}

TEST_F(TrackStructureCommandsTest, AMovedEffectTrackLeavesItsControlsAndTakesTheChainTops) {
  Build("A0 B1 C2");
  Fader('A');
  Meter('A');
  const std::int32_t steps = arrangement->History().Count();
  // A and B swap places, but the controls belong to the top of the chain, so they pass to B while
  // A goes down without them.
  MoveEffectTrackBy(token, *Named('A'), +1);
  EXPECT_EQ(Layout(), "B0 A1 C2");
  EXPECT_EQ(Controls(), "B/B");
  ExpectOneStep(steps, L"Move effect track");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "A0 B1 C2");
  EXPECT_EQ(Controls(), "A/A");
  // Up to the chain top: the moved track takes the controls over.
  MoveEffectTrackBy(token, *Named('B'), -1);
  EXPECT_EQ(Layout(), "B0 A1 C2");
  EXPECT_EQ(Controls(), "B/B");
}

TEST_F(TrackStructureCommandsTest, ANewGroupTakesTheCommonPrefixTheOrOfTheFadersAndTheTags) {
  // The shared prefix is "Drums " and loses its trailing blank. Names with nothing in common fall
  // back to "Group".
  EXPECT_EQ(CommonGroupName({L"Drums 1", L"Drums 2", L"Drums 3"}), L"Drums");
  EXPECT_EQ(CommonGroupName({L"Bass", L"Lead"}), L"Group");
  EXPECT_EQ(CommonGroupName({L"{x} a", L"{x} b"}), L"{x}");

  Build("d0 e0 f0 g0");
  Track* d = Named('d');
  Track* e = Named('e');
  Track* f = Named('f');
  // Only e has a fader, with gain and no pan, and only f has tags, so the group's values show that
  // one track is enough to pass a setting on.
  e->SetFaderControls(token, true, false, -100, kMinLevel, 0);
  f->SetTags(token, 8);
  // From here the three names share an initial and Named can't tell them apart, which is why the
  // pointers were taken first.
  d->SetName(token, L"drums 1");
  e->SetName(token, L"drums 2");
  f->SetName(token, L"drums 3");
  ObjectRef first, last;
  first.SetTarget(token, d);
  last.SetTarget(token, f);
  Track* seen = nullptr;
  // The dialog's answer decides: 1 keeps the group and 2, used first below, drops it without
  // leaving a step.
  const auto ok = [&](TrackPropertiesDialogKind, ObjectRef& group, int) {
    seen = static_cast<Track*>(group.Get());
    return 1;
  };
  const std::int32_t steps = arrangement->History().Count();
  EXPECT_FALSE(MoveTracksToNewGroup(first, last, [](TrackPropertiesDialogKind, ObjectRef&, int) { return 2; }));
  EXPECT_EQ(arrangement->History().Count(), steps);
  ASSERT_TRUE(MoveTracksToNewGroup(first, last, ok));
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->GetName(), L"drums");
  EXPECT_TRUE(seen->IsGroupTrack());
  EXPECT_EQ(Layout(), "d0 d1 d1 d1 g0");
  EXPECT_TRUE(seen->Properties().gainEnabled);
  EXPECT_FALSE(seen->Properties().panEnabled);
  EXPECT_TRUE(seen->Properties().peakMeter);
  EXPECT_EQ(seen->Properties().tags, 8u);
  EXPECT_EQ(arrangement->GetFocusTrack(), seen);
  ExpectOneStep(steps, L"Move to new group");

  // Tracks of different parents make no group.
  Build("p0 q1");
  Named('p')->SetGroupTrack(token, true);
  arrangement->RebuildTrackStructure(token);
  // q lies at level 1 under p, while g was built at level 0.
  first.SetTarget(token, Named('q'));
  last.SetTarget(token, Named('g'));
  EXPECT_FALSE(MoveTracksToNewGroup(first, last, ok));
}

}  // namespace
