// Bounce tracks: where a new one goes, the mode it takes, and what the
// toggle does on realtime and offline bounce tracks.
#include <gtest/gtest.h>

#include <vector>

#include "editor/tracks/bounce_track_commands.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

// Exercises CreateBounceTrack and ToggleTrackBounce on small track trees built from strings such
// as "A0 X1", a letter and a level for each track. The tests run a command on a source track, then
// read back the layout, the bounce properties and the newest history step. No audio is rendered:
// the constructor puts a lambda in the render request hook, which only notes the track and the
// punch flag in renders.
class BounceTrackCommandsTest : public TrackActionTest {
 protected:
  BounceTrackCommandsTest() {
    TheBounceRenderRequest() = [this](LockToken&, Arrangement&, Track& track, bool punch) {
      renders.push_back({&track, punch});
    };
  }
  // The hook outlives the fixture and its lambda captures this, so it is emptied here; otherwise a
  // later request would write to a destroyed fixture.
  ~BounceTrackCommandsTest() override { TheBounceRenderRequest() = {}; }
  struct Render {
    Track* track;
    bool punch;
  };
  std::vector<Render> renders;
};

TEST_F(BounceTrackCommandsTest, ALoneTrackGetsItsBounceTrackAsItsNewParentAtItsLevel) {
  Build("S0 T0");  // two top-level tracks: no master chain
  Named('S')->SetFaderControls(token, true, true, -200, kMinLevel, 0);
  Named('S')->SetMeters(token, true, false);
  const std::int32_t steps = arrangement->History().Count();
  CreateBounceTrack(token, *Named('S'), false);
  // B takes over level 0 and S moves down to 1, while the neighbour T is untouched.
  EXPECT_EQ(Layout(), "B0 S1 T0");
  Track* bounce = Named('B');
  EXPECT_TRUE(bounce->IsBounceEnabled());
  EXPECT_FALSE(bounce->Properties().realtimeBounce);
  EXPECT_TRUE(bounce->IsLaneHidden());
  // The fader control set on S above moves to the bounce track, and the undo below has to give it
  // back.
  EXPECT_TRUE(bounce->HasFaderControl());
  EXPECT_FALSE(Named('S')->HasFaderControl());
  ASSERT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(LastName(), L"Enable offline bouncing of: S");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "S0 T0");
  EXPECT_TRUE(Named('S')->HasFaderControl());
}

TEST_F(BounceTrackCommandsTest, TheBounceTrackGoesBelowTheChainTopAndKeepsAnExistingMode) {
  Build("A0 X1 Y2 C3");
  CreateBounceTrack(token, *Named('C'), true);
  // B enters at level 1 and the rest of the chain shifts down by one, so C goes from 3 to 4.
  EXPECT_EQ(Layout(), "A0 B1 X2 Y3 C4") << "below the top-level track";
  EXPECT_TRUE(Named('B')->Properties().realtimeBounce);
  // A second one asked offline stays realtime and takes the role over.
  CreateBounceTrack(token, *Named('C'), false);
  // The step name follows the mode asked for, although the track itself stays realtime.
  EXPECT_EQ(LastName(), L"Enable offline bouncing of: C");
  int bounceTracks = 0;
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (t->IsBounceEnabled()) {
      ++bounceTracks;
      EXPECT_TRUE(t->Properties().realtimeBounce);
    }
  // The check inside the loop would pass with no bounce track at all, so the count has to be
  // exactly one.
  EXPECT_EQ(bounceTracks, 1);
}

TEST_F(BounceTrackCommandsTest, RenderMakesAnOfflineBounceTrackAndRendersItPlaybackTogglesInstead) {
  Build("S0");
  // Without a bounce track, flags of 0 create one and request its render in the same call.
  ToggleTrackBounce(token, *Named('S'), 0);
  Track* bounce = Named('B');
  ASSERT_NE(bounce, nullptr);
  ASSERT_EQ(renders.size(), 1u);
  EXPECT_EQ(renders[0].track, bounce);
  EXPECT_FALSE(renders[0].punch);
  ToggleTrackBounce(token, *Named('S'), bounce_flags::kPunchRange);
  ASSERT_EQ(renders.size(), 2u);
  EXPECT_TRUE(renders[1].punch);

  // With playback on, or asked to toggle, the offline track toggles playback.
  ToggleTrackBounce(token, *Named('S'), bounce_flags::kToggle);
  EXPECT_TRUE(bounce->Properties().bouncePlayback);
  EXPECT_EQ(LastName(), L"Toggle track bounce playback");
  // Playback is on at this point, so flags of 0 switch it off instead of requesting a third
  // render.
  ToggleTrackBounce(token, *Named('S'), 0);
  EXPECT_FALSE(bounce->Properties().bouncePlayback);
  EXPECT_EQ(renders.size(), 2u);
  // A silenced bounce track renders nothing.
  bounce->SetMute(token, true);
  arrangement->RebuildTrackStructure(token);
  ToggleTrackBounce(token, *Named('S'), 0);
  EXPECT_EQ(renders.size(), 2u);
}

TEST_F(BounceTrackCommandsTest, ARealtimeBounceTrackArmsOrPlaysBack) {
  Build("S0");
  CreateBounceTrack(token, *Named('S'), true);
  Track* bounce = Named('B');
  ToggleTrackBounce(token, *Named('S'), bounce_flags::kToggle);
  EXPECT_TRUE(bounce->Properties().bounceRecord);
  EXPECT_EQ(LastName(), L"Toggle track bounce record");
  // Flags of 0 select playback on a realtime track and also disarm the record state set by the
  // toggle before.
  ToggleTrackBounce(token, *Named('S'), 0);
  EXPECT_TRUE(bounce->Properties().bouncePlayback);
  EXPECT_FALSE(bounce->Properties().bounceRecord);
  EXPECT_TRUE(renders.empty());
}

}  // namespace
