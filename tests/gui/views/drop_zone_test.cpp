#include "gui/views/drop_zone.h"

#include <gtest/gtest.h>

#include "gui/controls/color_setup.h"
#include "gui/widgets/widget.h"
#include "model/tracks/track.h"

namespace {

// A zone standing for one track.
class TrackStandInZone : public DropZone {
 public:
  using DropZone::DropZone;
  Track* GetTrack() const override { return track; }
  Track* track = nullptr;
};

TEST(DropZoneTest, TheRightAndBottomEdgesAreOutside) {
  DropZone zone(nullptr);
  zone.rect = {10, 20, 5, 4};
  const struct {
    Point point;
    bool inside;
  } cases[] = {{{10, 20}, true}, {{14, 23}, true}, {{15, 20}, false}, {{10, 24}, false}, {{9, 21}, false}};
  for (const auto& c : cases) EXPECT_EQ(zone.HitTest(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(DropZoneTest, HeaderZonesFollowTheOwnersFocusWhateverTheTrack) {
  Widget owner;
  ColorSetup colors;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track track(token);
  TrackStandInZone zone(&owner);
  zone.track = &track;
  zone.headerZone = true;
  EXPECT_EQ(zone.GetFillColor(false, false, colors), 0x07000000u);
  owner.SetChainFocused(true);
  ASSERT_TRUE(owner.IsFocused());
  EXPECT_EQ(zone.GetFillColor(false, false, colors), 0x05000000u);
}

TEST(DropZoneTest, TrackZonesShowTheirKindsColourWithoutHeaderOpacity) {
  ColorSetup colors;
  colors.TrackHeaderColorOpacity = 0;
  colors.groupTrackColor = 0x00112233;
  colors.paramTrackColor = 0x00445566;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track group(token), parameter(token), plain(token);
  group.SetGroupTrack(token, true);
  parameter.SetParameterTrack(token, true);
  TrackStandInZone zone(nullptr);
  EXPECT_EQ(zone.GetFillColor(false, false, colors), 0x01000000u);
  zone.track = &group;
  EXPECT_EQ(zone.GetFillColor(false, false, colors), 0x00112233u);
  zone.track = &parameter;
  EXPECT_EQ(zone.GetFillColor(false, false, colors), 0x00445566u);
  zone.track = &plain;
  EXPECT_EQ(zone.GetFillColor(false, false, colors), 0x01000000u);
  // With the opacity the colour moves towards the track's own.
  colors.TrackHeaderColorOpacity = 100;
  zone.track = &group;
  EXPECT_EQ(zone.GetFillColor(false, false, colors), group.Derived().displayColour);
}

}  // namespace
