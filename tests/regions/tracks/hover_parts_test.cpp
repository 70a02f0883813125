// The handles of the hovered event box, their readouts, and the hover of
// the Tracks pane following the pointer.
#include "regions/tracks/hover_parts.h"

#include <gtest/gtest.h>

#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

TEST(HoverReadoutTest, LengthsAndGainsReadAsTheirFormatsSay) {
  const struct {
    double seconds;
    const wchar_t* text;
  } lengths[] = {
      {0.5, L"500.0 ms"}, {0.00004, L"0.0 ms"}, {1.0, L"1.000 s"},    {9.9996, L"10.000 s"},
      {12.3456, L"12.35 s"}, {99.994, L"99.99 s"}, {150.0, L"150.0 s"},
  };
  for (const auto& c : lengths) EXPECT_EQ(LengthReadout(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(GainReadout(-600), L"-6.00 dB");
  EXPECT_EQ(GainReadout(250), L"2.50 dB");
  EXPECT_EQ(GainReadout(0), L"0.00 dB");
  EXPECT_EQ(StretchReadout(1.5), L"Stretch: 1.50");
  EXPECT_EQ(StretchReadout(0.333), L"Stretch: 0.33");
}

TEST(HoverPartsTest, HandlesOfSoundAndSequenceBoxes) {
  HoverBox sound;
  sound.box = {100, 10, 200, 60};
  sound.content = {100, 30, 200, 40};  // e = 8
  sound.sound = true;
  sound.fades = true;
  sound.fadeInX = 130;
  sound.fadeOutX = 260;
  sound.gain = 300;
  const HoverParts parts = ComputeHoverParts(sound, 20);
  EXPECT_EQ(parts.rects[kFadeInHandle], (Rect{130, 30, 8, 8}));
  EXPECT_EQ(parts.rects[kFadeOutHandle], (Rect{253, 30, 8, 8}));
  // Above unity the volume line stays at the content's top.
  EXPECT_EQ(parts.volumeY, 30);
  EXPECT_EQ(parts.rects[kVolumeHandle], (Rect{130, 30 - 2, 261 - 130, 5}));
  EXPECT_FALSE(parts.Has(kLeftUpperHandle));
  EXPECT_EQ(parts.rects[kLeftLowerHandle], (Rect{100, 62, 8, 8}));
  EXPECT_EQ(parts.rects[kRightLowerHandle], (Rect{292, 62, 8, 8}));
  EXPECT_FALSE(parts.Has(kNameBar));
  // Silence (-48 dB) lies near the bottom.
  EXPECT_EQ(VolumeLineY(sound.content, -4800), 70 - 6 - 1);

  HoverBox sequence;
  sequence.box = {0, 0, 30, 100};
  sequence.content = {0, 0, 30, 100};  // e = 10 at most
  sequence.composite = true;
  const HoverParts seq = ComputeHoverParts(sequence, 20);
  EXPECT_FALSE(seq.Has(kVolumeHandle));
  EXPECT_FALSE(seq.Has(kFadeInHandle));
  EXPECT_EQ(seq.rects[kLeftUpperHandle], (Rect{0, 100 - 21, 10, 10}));
  EXPECT_EQ(seq.rects[kRightUpperHandle], (Rect{20, 100 - 21, 10, 10}));
  EXPECT_EQ(seq.rects[kNameBar], (Rect{12, 90, 6, 10}));
  // Too narrow for a name bar; too low for any handle.
  sequence.box.width = sequence.content.width = 24;
  EXPECT_FALSE(ComputeHoverParts(sequence, 20).Has(kNameBar));
  sequence.content.height = 19;
  EXPECT_FALSE(ComputeHoverParts(sequence, 20).Has(kLeftLowerHandle));
}

TEST_F(TracksRegionTest, TheHoverFollowsThePointerOverBoxesAndTheirHandles) {
  SourceEvent* box = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0});
    box = AddSeq(token, tracks[0], kBar, 2 * kBar, false);
  }
  Show();
  TracksRegion& pane = Pane();
  ASSERT_EQ(pane.Rows()[0]->zones.size(), 1u);
  const Rect r = pane.Rows()[0]->zones[0]->rect;
  WidgetEvent move{kEventMouseMove, 0, r.x + r.width / 2, r.y + 5};
  EXPECT_FALSE(pane.OnMouseMove(move));
  ASSERT_NE(pane.HoverZone(), nullptr);
  EXPECT_EQ(pane.HoverZone()->GetEvent(), box);
  EXPECT_EQ(pane.HoverPartIndex(), kNoHoverPart);
  EXPECT_TRUE(pane.HoverHandles().Has(kLeftLowerHandle));
  // On the lower left handle.
  move.x = r.x + 1;
  move.y = r.Bottom() - 2;
  pane.OnMouseMove(move);
  EXPECT_EQ(pane.HoverPartIndex(), kLeftLowerHandle);
  // The eraser shows no handles.
  view.SetTool(4);
  pane.OnMouseMove(move);
  EXPECT_EQ(pane.HoverPartIndex(), kNoHoverPart);
  EXPECT_FALSE(pane.HoverHandles().Has(kLeftLowerHandle));
  // Off the box there is no hover; back on it, there is.
  view.SetTool(1);
  move.x = view.FirstColumn() + 1;
  pane.OnMouseMove(move);
  EXPECT_EQ(pane.HoverZone(), nullptr);
  WidgetEvent back{kEventMouseMove, 0, r.x + 3, r.y + 3};
  pane.OnMouseMove(back);
  EXPECT_NE(pane.HoverZone(), nullptr);
  // A rebuild of the zones finds the hovered box again.
  pane.SetScrollTop(1);
  SignalQueue::DeliverPending();
  ASSERT_NE(pane.HoverZone(), nullptr);
  EXPECT_EQ(pane.HoverZone()->GetEvent(), box);
  pane.OnMouseLeave();
  EXPECT_EQ(pane.HoverZone(), nullptr);
}

}  // namespace
