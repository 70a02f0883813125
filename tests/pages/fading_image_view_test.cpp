// The fading image view over a real image cache, on a clock and heartbeat
// of the test's own: requests at the exact size, fades, release.
#include "pages/pictures/fading_image_view.h"

#include <gtest/gtest.h>

#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/pages/picture_test_clock.h"

namespace {

class FadingImageViewTest : public ::testing::Test, protected tarvik_test::PictureCacheFixture {
 protected:
  // The picture is stored before a view asks for it, and the view sits under an attached root so
  // that an ancestor's animation can be tested.
  FadingImageViewTest() {
    StoreBlank(project);
    Serve();
    root.SetRect({0, 0, 800, 600});
    root.AttachToWindow(&window);
    view.SetParent(&root);
  }
  ~FadingImageViewTest() override { view.Detach(); }

  // One heartbeat, `ms` after the previous one.
  void Tick(std::uint32_t ms) {
    // The time has to move before the heartbeat goes out, because fades and animations read the
    // clock on it. Delivering afterwards lets their signals arrive within the same step.
    clock.now += ms;
    clock.tick.Emit();
    SignalQueue::DeliverPending();
  }
  std::vector<ImageSizeRecord> Records() { return cache.RecordsOf(project); }

  std::wstring project = folder.Path(L"Song.tvk");
  FakeWindow window;
  Widget root;
  FadingImageView view{&cache};
};

}  // namespace

TEST(FadingImageViewCover, ScalesToCoverKeepingTheShape) {
  struct Case {
    PixelSize view, image;
    bool top;
    Rect cover;
  };
  // The larger of the two scales wins and the overhang is split evenly. 267 wide in 200 leaves 67
  // over, so x is -33. 100 by 200 doubles to 200 by 400, which is 300 too tall, so y is -150, or 0
  // when the top is to stay in sight.
  const Case cases[] = {
      {{200, 150}, {267, 150}, false, {-33, 0, 267, 150}},
      {{200, 100}, {100, 200}, false, {0, -150, 200, 400}},
      {{200, 100}, {100, 200}, true, {0, 0, 200, 400}},
      {{300, 100}, {300, 100}, false, {0, 0, 300, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(FadingImageView::CoverRect(c.view, c.image, c.top), c.cover);
}

TEST_F(FadingImageViewTest, AZeroSizedViewAsksOnlyOnceItHasASize) {
  view.SetImage(project, FadingImageView::kStandardFadeMs);
  EXPECT_TRUE(Records().empty());
  view.SetSize(200, 150);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].size, (PixelSize{200, 150}));
  EXPECT_EQ(view.PendingSize(), (PixelSize{200, 150}));
}

TEST_F(FadingImageViewTest, ANewPictureFadesInOverTwoSecondsAndTheSamePathDoesNotReload) {
  view.SetSize(200, 150);
  view.SetImage(project, FadingImageView::kStandardFadeMs);
  EXPECT_EQ(view.Alpha(), 0);
  EXPECT_FALSE(view.Image());
  Serve();
  ASSERT_TRUE(view.Image());
  // The size made covers the view and keeps the picture's shape, so it is wider than the 200 asked
  // for. The record and ShownSize keep the view's own size.
  EXPECT_EQ(view.Image()->Size(), (PixelSize{267, 150}));
  EXPECT_EQ(view.ShownSize(), (PixelSize{200, 150}));
  Tick(1000);
  // Half of the fade: 255 * 1000 / 2000 is 127.5, cut to 127.
  EXPECT_EQ(view.Alpha(), 127);
  Tick(1000);
  EXPECT_EQ(view.Alpha(), 255);
  EXPECT_FALSE(view.IsFading());
  Tick(1000);
  EXPECT_EQ(view.Alpha(), 255);

  view.SetImage(project, FadingImageView::kStandardFadeMs);
  EXPECT_EQ(view.Alpha(), 255) << "no new fade";
  ASSERT_EQ(Records().size(), 1u);
  // The use count would show a second request that was answered from the cache, which the number
  // of records alone would not.
  EXPECT_EQ(Records()[0].useCount, 1) << "no new request";
  EXPECT_FALSE(cache.TakeQueuedPath());
}

TEST_F(FadingImageViewTest, AnImageAlreadyMadeShowsAtOnceAndWithoutFadeIsOpaque) {
  view.SetSize(200, 150);
  view.SetImage(project, 0);
  EXPECT_EQ(view.Alpha(), 255) << "no fade";
  Serve();
  ASSERT_TRUE(view.Image());
  FadingImageView second(&cache);
  second.SetParent(&root);
  second.SetSize(200, 150);
  second.SetImage(project, FadingImageView::kStandardFadeMs);
  EXPECT_TRUE(second.Image()) << "the cached size, found at once";
  EXPECT_EQ(second.Alpha(), 0);
  EXPECT_TRUE(second.IsFading());
  // Both views hold the same size, so they share one record with two uses.
  EXPECT_EQ(Records()[0].useCount, 2);
  second.Detach();

  // A view given the picture before it had a size finds it when it gets one
  // and fades it in all the same.
  FadingImageView third(&cache);
  third.SetParent(&root);
  // Without a size nothing can be requested yet. The request follows from SetSize, and the fade
  // time given here must survive until then.
  third.SetImage(project, FadingImageView::kStandardFadeMs);
  third.SetSize(200, 150);
  EXPECT_TRUE(third.Image());
  EXPECT_TRUE(third.IsFading());
  Tick(2000);
  EXPECT_EQ(third.Alpha(), 255);
  third.Detach();
}

TEST_F(FadingImageViewTest, AFadeOutThatReachesZeroReleasesTheImageAndTheRequests) {
  view.SetSize(200, 150);
  view.SetImage(project, 0);
  Serve();
  ASSERT_TRUE(view.Image());
  view.StartFadeOut(FadingImageView::kStandardFadeMs);
  Tick(1000);
  // Fading out takes the 127 reached after half the time from 255, hence 128 here against 127 on
  // the way in.
  EXPECT_EQ(view.Alpha(), 128);
  EXPECT_TRUE(view.Image());
  Tick(1000);
  EXPECT_EQ(view.Alpha(), 0);
  EXPECT_FALSE(view.Image());
  EXPECT_TRUE(Records().empty()) << "the cache's records went with the requests";
}

TEST_F(FadingImageViewTest, AResizeAsksAgainAndKeepsTheOldImageUntilTheNewOneIsReady) {
  view.SetSize(200, 150);
  view.SetImage(project, 0);
  Serve();
  const SharedBitmap old = view.Image();
  ASSERT_TRUE(old);
  view.SetSize(400, 300);
  // The very same bitmap, not a copy, stays on show while the new size is only pending.
  EXPECT_EQ(view.Image(), old);
  EXPECT_EQ(view.PendingSize(), (PixelSize{400, 300}));
  Serve();
  ASSERT_TRUE(view.Image());
  EXPECT_EQ(view.Image()->Size(), (PixelSize{533, 300}));
  ASSERT_EQ(Records().size(), 1u) << "the old size was released";
  EXPECT_EQ(Records()[0].size, (PixelSize{400, 300}));
}

TEST_F(FadingImageViewTest, AResizeDuringAnAncestorsAnimationAsksWhenItEnds) {
  view.SetImage(project, 0);
  root.AnimateRect({0, 0, 900, 700}, 100);
  view.SetSize(300, 200);
  EXPECT_TRUE(Records().empty()) << "waits for the animation";
  view.SetSize(320, 240);
  // This step passes the animation's 100 ms, and the request is looked for after one more
  // heartbeat. A single record of 320 by 240 shows that 300 by 200 was never asked for.
  Tick(200);
  Tick(25);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].size, (PixelSize{320, 240})) << "the final size";
}
