/*
 * Checks that the solo, mute, record-arm and bypass toggles reach the right tracks and are taken
 * back by undo. The tests build a short track list, set the starting states with plain setters,
 * run a toggle through Perform and read the track properties before and after Undo.
 */
#include <gtest/gtest.h>

#include "actions/tracks/play_state_actions.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

class PlayStateTest : public TrackActionTest {
 protected:
  // Soloed tracks by name, in order.
  std::string Soloed() const {
    std::string out;
    // Listed order decides the result, so a soloed take comes out between the tracks around its
    // composite.
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      if (t->Properties().solo) out += static_cast<char>(t->GetName()[0]);
    return out;
  }
};

TEST_F(PlayStateTest, ExclusiveSoloStaysInsideItsComposite) {
  // X is a composite with takes T and U; A and B stand outside.
  Build("A0 X0 T1 U1 B0");
  Named('X')->SetCompositeTrack(token, true);
  for (char c : {'A', 'U'}) Named(c)->SetSolo(token, true);
  ASSERT_TRUE(Named('T')->IsTake());

  // Exclusive solo of a take clears its sibling take U but leaves A, which is outside the
  // composite: "AU" becomes "AT".
  Perform(std::make_unique<ToggleTrackSoloAction>(token, Named('T'), true));
  EXPECT_EQ(Soloed(), "AT");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Soloed(), "AU");

  // From outside, the same toggle clears A and leaves the take U soloed, so "AU" becomes "UB".
  Perform(std::make_unique<ToggleTrackSoloAction>(token, Named('B'), true));
  EXPECT_EQ(Soloed(), "UB");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Soloed(), "AU");
}

TEST_F(PlayStateTest, SoloOfAMutedTrackUndoesToMuted) {
  Build("A0 B0");
  Named('A')->SetMute(token, true);
  Named('B')->SetMute(token, true);
  // Soloing a muted track also unmutes it, so undo has two flags to put back.
  Perform(std::make_unique<ToggleTrackSoloAction>(token, Named('A'), false));
  EXPECT_TRUE(Named('A')->Properties().solo);
  EXPECT_FALSE(Named('A')->Properties().mute);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Named('A')->Properties().solo);
  EXPECT_TRUE(Named('A')->Properties().mute);

  // Exclusive mute unmutes B; undo mutes it again.
  Named('A')->SetMute(token, false);
  Perform(std::make_unique<ToggleTrackMuteAction>(token, Named('A'), true));
  EXPECT_TRUE(Named('A')->Properties().mute);
  EXPECT_FALSE(Named('B')->Properties().mute);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Named('A')->Properties().mute);
  EXPECT_TRUE(Named('B')->Properties().mute);
}

TEST_F(PlayStateTest, ExclusiveArmAndBypassToggles) {
  Build("A0 B0 C0");
  Named('B')->SetRecordArm(token, true);
  Named('C')->SetRecordArm(token, true);
  Perform(std::make_unique<ToggleTrackRecordArmAction>(token, Named('A'), true));
  EXPECT_TRUE(Named('A')->Properties().recordArm);
  EXPECT_FALSE(Named('B')->Properties().recordArm);
  EXPECT_FALSE(Named('C')->Properties().recordArm);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Named('A')->Properties().recordArm);
  EXPECT_TRUE(Named('B')->Properties().recordArm);
  EXPECT_TRUE(Named('C')->Properties().recordArm);

  Perform(std::make_unique<ToggleDeviceMapBypassAction>(Named('A')));
  Perform(std::make_unique<ToggleInputMapBypassAction>(Named('A')));
  EXPECT_TRUE(Named('A')->Properties().deviceMapBypass);
  EXPECT_TRUE(Named('A')->Properties().inputMapBypass);
  // The two bypass toggles are separate steps: two undos clear both, and the one redo brings back
  // the device map bypass, which was done first.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Named('A')->Properties().deviceMapBypass);
  EXPECT_FALSE(Named('A')->Properties().inputMapBypass);
  ASSERT_TRUE(Redo());
  EXPECT_TRUE(Named('A')->Properties().deviceMapBypass);
}

}  // namespace
