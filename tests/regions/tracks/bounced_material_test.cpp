// Which bounced audio a row shows: the hidden bounce track above the row's
// track in its chain decides, through hidden tracks between them, while it
// plays back its bounce or records a realtime one of the arrangement the
// engine plays; a shown track above, or the chain's end, shows nothing.
#include "regions/tracks/bounced_material.h"

#include <gtest/gtest.h>

#include "model/tracks/track.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using tarvik_test::ArrangementTest;

class BouncedMaterialTest : public ArrangementTest {
 protected:
  // Bounce (level 0) > device (1) > effect (2): the bounce track and the
  // device hidden, the effect's row shown.
  BouncedMaterialTest() {
    const std::vector<Track*> tracks = AddLevels({0, 1, 2});
    bounce = tracks[0];
    device = tracks[1];
    effect = tracks[2];
    bounce->SetLaneHidden(token, true);
    device->SetLaneHidden(token, true);
    bounce->SetBounceEnabled(token, true);
    arrangement->RebuildTrackStructure(token);
  }

  Track* bounce = nullptr;
  Track* device = nullptr;
  Track* effect = nullptr;
};

TEST_F(BouncedMaterialTest, TheHiddenBounceTrackAboveDecides) {
  EXPECT_FALSE(BouncedMaterialOf(*effect, nullptr)) << "neither played back nor recorded";
  bounce->SetBouncePlayback(token, true);
  std::optional<BouncedMaterial> shown = BouncedMaterialOf(*effect, nullptr);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->host, bounce);
  EXPECT_FALSE(shown->recording);
  EXPECT_FALSE(BouncedMaterialOf(*bounce, nullptr)) << "the bounce track's chain ends above it";

  // Shown, the device's own row stands between.
  device->SetLaneHidden(token, false);
  arrangement->RebuildTrackStructure(token);
  EXPECT_FALSE(BouncedMaterialOf(*effect, nullptr));
  ASSERT_TRUE(BouncedMaterialOf(*device, nullptr));
}

TEST_F(BouncedMaterialTest, ARealtimeBounceShowsWhileTheEngineRecordsItsArrangement) {
  bounce->SetRealtimeBounce(token, true);
  bounce->SetBounceRecord(token, true);
  EXPECT_FALSE(BouncedMaterialOf(*effect, nullptr)) << "the engine plays something else";
  const std::optional<BouncedMaterial> shown = BouncedMaterialOf(*effect, arrangement);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->recording);
}

}  // namespace
