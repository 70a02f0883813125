// The application's control-image cache: the program's knob cache while it
// is open, emptied by an appearance change, and after closing neither the
// program's cache nor listening any more.
#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "gui/knobs/control_image_cache.h"

namespace {

void RenderPlainCachedKnob(Bitmap& bitmap, const KnobImageKey& key, const ColorSetup&) {
  bitmap.Create({2 * key.radius + 1, 2 * key.radius + 1}, 32, true);
}

void FillControlImageCache(KnobImageCache& cache, int count) {
  const ColorSetup colors;
  for (int value = 0; value < count; ++value) cache.Get({7, 0x00102030, 10, 0, value}, colors);
}

TEST(ControlImageCacheTest, IsTheProgramsCacheAndEmptiesOnAppearanceChangeUntilClosed) {
  Signal appearanceChanged;
  KnobImageCache& toolkitOwn = ProgramKnobCache();
  {
    ControlImageCache cache(appearanceChanged, RenderPlainCachedKnob);
    ASSERT_EQ(&ProgramKnobCache(), &cache.Images());
    FillControlImageCache(ProgramKnobCache(), 3);
    EXPECT_EQ(cache.Images().Count(), 3);
    EXPECT_EQ(cache.Images().Get({7, 0x00102030, 10, 0, 1}, {}).width, 15);

    appearanceChanged.Emit();
    SignalQueue::DeliverPending();
    EXPECT_EQ(cache.Images().Count(), 0);

    FillControlImageCache(cache.Images(), 4);
    appearanceChanged.Emit();  // queued, then closed before delivery
    cache.Close();
    EXPECT_EQ(cache.Images().Count(), 0);
    EXPECT_EQ(&ProgramKnobCache(), &toolkitOwn);

    FillControlImageCache(cache.Images(), 2);
    appearanceChanged.Emit();
    SignalQueue::DeliverPending();
    EXPECT_EQ(cache.Images().Count(), 2);  // no longer listening
  }
  EXPECT_EQ(&ProgramKnobCache(), &toolkitOwn);
}

}  // namespace
