// The fading view's picture on screen: covering the view, at its alpha.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include <cstdlib>

#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "pages/pictures/fading_image_view.h"
#include "storage/imagecache/project_image_cache.h"
#include "tests/support/temp_folder.h"

TEST(FadingImageViewPaint, TheCoveringPictureAtTheViewsAlpha) {
  tarvik_test::TempFolder folder;
  ProjectImageCache cache;
  ASSERT_TRUE(cache.Open(ToUtf8(folder.Path(L"ProjectImageCache.db")), false));
  const std::wstring project = folder.Path(L"Song.tvk");
  Bitmap full;
  full.Create({160, 90}, 24, false);
  std::uint8_t* const* rows = full.GetRows();
  // Each pixel gets three different byte values, so swapped channels or a wrong row offset would
  // show in the colours read back.
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 160 * 3; x += 3) rows[y][x] = 200, rows[y][x + 1] = 100, rows[y][x + 2] = 0;
  ASSERT_TRUE(cache.Store(project, true, full));
  FadingImageView view(&cache);
  view.SetRect({0, 0, 80, 60});
  // A fade time of 0 makes the view opaque at once, so the colours below come out unmixed. The
  // picture itself is made by the loop that follows and reaches the view with the delivery.
  view.SetImage(project, 0);
  while (std::optional<std::wstring> path = cache.TakeQueuedPath()) cache.ServePath(*path);
  SignalQueue::DeliverPending();
  ASSERT_TRUE(view.Image());
  Canvas canvas({100, 80});
  canvas.painter.SetWidgetRect({0, 0, 80, 60});
  view.Paint(canvas.painter, {0, 0, 80, 60});
  // To cover 80 by 60, the 160 by 90 picture is scaled to a height of 60 and overhangs at the
  // sides, so even the last corner pixel has its colour.
  EXPECT_EQ(canvas.At(40, 30), (std::array<int, 3>{200, 100, 0}));
  EXPECT_EQ(canvas.At(79, 59), (std::array<int, 3>{200, 100, 0})) << "the view is covered";
  EXPECT_EQ(canvas.At(85, 30), (std::array<int, 3>{255, 255, 255})) << "nothing beyond the view";
  view.StartFadeOut(0);
  // A fresh canvas is needed: a view that paints nothing would leave the old picture standing on
  // the first one.
  Canvas after({100, 80});
  after.painter.SetWidgetRect({0, 0, 80, 60});
  view.Paint(after.painter, {0, 0, 80, 60});
  EXPECT_EQ(after.At(40, 30), (std::array<int, 3>{255, 255, 255}));
}
