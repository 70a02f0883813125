// The ring nodes the routing build makes ready: one per track and shape of
// the sounds its events play, taken by the sound players that start and
// kept by the idle passes.

#include <gtest/gtest.h>

#include "tests/engine/playback/routing_test_rig.h"
#include "tests/engine/players/player_rig.h"

using namespace tarvik_test;

namespace {

class RingPoolPreparationTest : public PlayerRig {
 protected:
  RingPoolPreparationTest() {
    core.routed = false;  // the core's own track routes
    core.preferences.multiprocessing = false;
    core.SetInstances(&instances);
    core.SetObject(token, arrangement);
    track->SetGroupTrack(token, true);
  }
  ~RingPoolPreparationTest() override {
    core.StopAllPlayers(token);
    core.ClearRouting(token);
  }
  void Rebuild() {
    arrangement->RebuildTrackStructure(token);
    core.Rebuild(token);
  }

  RoutingTestInstances instances;
};

TEST_F(RingPoolPreparationTest, StartingSoundPlayersTakeTheRingsTheBuildPrepared) {
  const std::vector<std::int16_t> samples = Ramp(4000);
  Sound* stereo = NewSound({samples, samples});
  Sound* mono = NewSound({samples});
  Track* a = Add(1);
  Track* b = Add(1);
  Track* c = Add(1);
  // Later events start after the first block's look-ahead.
  constexpr std::int64_t kLater = 3 * kRate;
  PlaceSound(0, stereo, 0, 1000, a);
  PlaceSound(kLater, stereo, 0, 1000, a);  // the same track and shape: one ring
  PlaceSound(0, mono, 0, 1000, b);
  PlaceSound(0, stereo, 0, 1000, c);
  PlaceSound(kLater, mono, 0, 1000, c);  // another shape on the same track
  Rebuild();
  EXPECT_EQ(core.RetiredRingCount(), 4u);
  Rebuild();  // a second build tops up, it does not add
  EXPECT_EQ(core.RetiredRingCount(), 4u);

  PlayArrangement();
  const std::vector<float> out = Render(kBlock);
  // The three players of the first block took prepared rings.
  EXPECT_EQ(core.RetiredRingCount(), 1u);
  EXPECT_NE(out[0], 0.0f);
}

TEST_F(RingPoolPreparationTest, IdlePassesKeepThePreparedRingsBeyondTwenty) {
  const std::vector<std::int16_t> samples = Ramp(100);
  Sound* sound = NewSound({samples, samples});
  for (int t = 0; t < 24; ++t) PlaceSound(0, sound, 0, 100, Add(1));
  Rebuild();
  ASSERT_EQ(core.RetiredRingCount(), 24u);
  for (int pass = 0; pass < 30; ++pass) core.IdleTopUp();
  EXPECT_EQ(core.RetiredRingCount(), 24u);
  // Rings given back beyond those are trimmed again, one a pass.
  core.RetireRingNode(core.AcquireRingNode(kLayoutMono, kFloat32, core.SoundRingFrames()));
  core.IdleTopUp();
  EXPECT_EQ(core.RetiredRingCount(), 24u);
}

}  // namespace
