// The Scrollbar pane in a shown editor view: its height, its layout, the
// time scroll bar it keeps in step with the view and the view's range it
// changes.
#include <gtest/gtest.h>

#include "editor/profiles/scrollbar_region_type.h"
#include "gui/scrolling/scroll_bar.h"
#include "regions/basic/scrollbar_region.h"
#include "tests/regions/basic/region_view_fixture.h"

using namespace tarvik_test;

namespace {

class ScrollbarRegionTest : public RegionViewTest {
 protected:
  ScrollbarRegion& Strip() { return PaneAt<ScrollbarRegion>(1); }
  ScrollbarRegionType& Settings() { return static_cast<ScrollbarRegionType&>(*Strip().Descriptor()); }
};

}  // namespace

TEST_F(ScrollbarRegionTest, KeepsTheScrollBarHeightWhateverItsSectionSays) {
  profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kScrollbar)), nullptr, true).minHeight = 40;
  Build({RegionKind::kTimeRuler});
  const auto& strip = dynamic_cast<const ScrollbarRegion&>(*view.GetRegions().at(0));
  EXPECT_EQ(strip.Descriptor()->minHeight, 40);
  EXPECT_EQ(strip.RectRef().height, view.ScrollBarSize());
  EXPECT_EQ(strip.id, ScrollbarRegion::kElementId);
}

TEST_F(ScrollbarRegionTest, WithoutItsButtonsAndSliderTheBarSpansTheTimeArea) {
  Build({RegionKind::kTimeRuler, RegionKind::kScrollbar});
  Settings().showZoomFull = false;
  Settings().showZoomSelection = false;
  Settings().showZoomSlider = false;
  Settings().Changed.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(Strip().ZoomFullButton().Parent(), nullptr);
  EXPECT_EQ(Strip().ZoomSliderPanel().Parent(), nullptr);
  const Rect panel = Strip().TimeScrollBar().Parent()->RectRef();
  EXPECT_EQ(panel.x, view.FirstColumn());
  EXPECT_EQ(panel.Right(), 600 - view.ScrollBarSize());

  Settings().showZoomFull = true;
  Settings().showZoomSlider = true;
  Settings().Changed.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(Strip().ZoomFullButton().Parent(), &Strip());
  const Rect slider = Strip().ZoomSliderPanel().RectRef();
  EXPECT_EQ(slider.width, 102);
  EXPECT_EQ(slider.Right(), 600 - view.ScrollBarSize());
  EXPECT_EQ(Strip().TimeScrollBar().Parent()->RectRef().Right(), slider.x + 1);
}

TEST_F(ScrollbarRegionTest, TheBarFollowsTheRangeAndMovesIt) {
  Build({RegionKind::kTimeRuler, RegionKind::kScrollbar});
  view.SetTimeRange(2 * kBar, 4 * kBar);
  SignalQueue::DeliverPending();
  ScrollBarBase& bar = Strip().TimeScrollBar();
  EXPECT_TRUE(bar.enabled);
  EXPECT_EQ(bar.Span(), 8 * kBar);
  EXPECT_EQ(bar.Page(), 2 * kBar);
  EXPECT_EQ(bar.Position(), 2 * kBar);
  EXPECT_EQ(bar.lineStep, 2 * kBar / 16);

  // Line steps by a sixteenth of the length; left from 100 stops at 0.
  bar.LineDown();
  EXPECT_EQ(view.GetVisibleStart(), 2 * kBar + 2 * kBar / 16);
  view.SetTimeRange(100, 100 + 16384);
  Strip().TimeScrollBar().LineUp();
  EXPECT_EQ(view.GetVisibleStart(), 0);
  EXPECT_EQ(view.GetVisibleEnd(), 16384);
  // A wheel notch toward the user moves to later times.
  bar.ScrollByNotches(-2.0F);
  EXPECT_EQ(view.GetVisibleStart(), 2 * 1024);
}

TEST_F(ScrollbarRegionTest, TheZoomSliderKeepsThePlayPositionInPlace) {
  Build({RegionKind::kTimeRuler, RegionKind::kScrollbar});
  view.SetTimeRange(kBar, 3 * kBar);
  arrangement->playPosition = kBar + kBar / 2;  // a quarter into the range
  ScrollbarRegion& strip = Strip();
  strip.BeginZoom();
  strip.ZoomTo(4);
  EXPECT_EQ(view.GetVisibleLength(), 4 * kBar);
  EXPECT_EQ(view.GetVisibleStart(), kBar + kBar / 2 - kBar);
  strip.ZoomTo(-4);  // the same change, further
  EXPECT_EQ(view.GetVisibleLength(), kBar);
  EXPECT_EQ(view.GetVisibleStart(), kBar + kBar / 4);
  // An arrow step is a change of its own, from the range as it is then;
  // the slider springs back to the centre and the range stays.
  ScrollBar& slider = strip.ZoomSlider();
  slider.LineDown();
  EXPECT_EQ(slider.Position(), 0);
  EXPECT_EQ(view.GetVisibleLength(), kBar + kBar / 4);
}

TEST_F(ScrollbarRegionTest, NothingEditedShowsADisabledEmptyBar) {
  Build({RegionKind::kTimeRuler, RegionKind::kScrollbar});
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, nullptr);
  }
  SignalQueue::DeliverPending();
  ScrollBarBase& bar = Strip().TimeScrollBar();
  EXPECT_FALSE(bar.enabled);
  EXPECT_EQ(bar.Span(), 0);
  EXPECT_EQ(bar.Page(), 0);
  EXPECT_EQ(bar.Position(), 0);
}
