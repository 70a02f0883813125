/*
 * Checks how ImageRegistry shares, keeps and frees its entries. The fixture replaces the builders
 * with functions that only count, so a test can tell a cache hit from a new build without drawing
 * anything. References raise and lower an entry's refCount; at zero the entry stays cached as
 * idle, until a later miss finds too many idle entries of its sort and frees the one released
 * first.
 */
#include "gui/images/image_registry.h"

#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"

#include <functional>
#include <vector>

namespace {

// The builders are plain functions with no object to count in, so the counters are global and the
// fixture resets them.
int generatedBuilds = 0;
int scrollBarBuilds = 0;
int shadowDraws = 0;

void CountGenerated(GeneratedImage&) { ++generatedBuilds; }
void CountScrollBar(ScrollBarSkin&) { ++scrollBarBuilds; }
// One call receives both bitmaps of a frame image, so this counts images, not bitmaps.
void CountShadow(Bitmap&, Bitmap&) { ++shadowDraws; }

// The same entry through its base, counted once more.
template <class Entry>
SharedRef<SharedImageEntry> Untyped(const SharedRef<Entry>& ref) {
  // Share adds a count of its own. When the caller's typed temporary ends, the returned reference
  // is the only one of the two left.
  return SharedRef<SharedImageEntry>::Share(ref.Get());
}

class ImageRegistryTest : public ::testing::Test {
 protected:
  ImageRegistryTest() {
    // The fixture is constructed anew for each test, so no counts carry over.
    generatedBuilds = scrollBarBuilds = shadowDraws = 0;
    // The builders must be set before the first request, or that entry would be built without
    // being counted.
    registry.SetBuilders({&CountGenerated, &CountScrollBar, &CountShadow});
  }
  ImageRegistry registry;
};

}  // namespace

TEST_F(ImageRegistryTest, EqualRequestsShareOneEntryThatStaysCachedWhenIdle) {
  SharedRef<GeneratedImage> a = registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 0);
  SharedRef<GeneratedImage> b = registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  EXPECT_EQ(generatedBuilds, 1);
  {
    SharedRef<GeneratedImage> copy = a;  // a copy counts, its end uncounts
    EXPECT_EQ(a->refCount, 3);
  }
  // The plain pointer holds no count. Reading it after both resets works only because the registry
  // keeps idle entries alive.
  GeneratedImage* entry = a.Get();
  a.Reset();
  b.Reset();
  EXPECT_EQ(entry->refCount, 0);
  EXPECT_EQ(registry.IdleGenerated(), 1);
  // A hit on an idle entry returns the same object and takes it out of the idle count, with no
  // second build.
  a = registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 0);
  EXPECT_EQ(a.Get(), entry);
  EXPECT_EQ(generatedBuilds, 1);
  EXPECT_EQ(registry.IdleGenerated(), 0);

  // Any key part that differs is another entry.
  for (const SharedRef<GeneratedImage>& other : {registry.GetGeneratedImage({21, 18}, 3, MakeColor(1, 2, 3), 0),
                                                 registry.GetGeneratedImage({20, 18}, 4, MakeColor(1, 2, 3), 0),
                                                 registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 4), 0),
                                                 registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 1)})
    EXPECT_NE(other, a);
  // One build for the first request and four for the changed keys.
  EXPECT_EQ(generatedBuilds, 5);
  // The list above went out of scope: its four entries are idle now.
  EXPECT_EQ(registry.IdleGenerated(), 4);
}

TEST_F(ImageRegistryTest, PaletteReferencesMeetTheResolvedColour) {
  CurrentThemePalette().Set(9, MakeColor(40, 50, 60));
  SharedRef<GeneratedImage> direct = registry.GetGeneratedImage({8, 8}, 1, MakeColor(40, 50, 60), 0);
  // The reference is resolved to its colour before the lookup, so both spellings share one key,
  // whichever was asked for first.
  EXPECT_EQ(registry.GetGeneratedImage({8, 8}, 1, ThemeColorRef(9), 0), direct);
  EXPECT_EQ(direct->color, MakeColor(40, 50, 60));
  SharedRef<ScrollBarSkin> bar = registry.GetScrollBarSkin(true, false, false, 14, ThemeColorRef(9));
  EXPECT_EQ(registry.GetScrollBarSkin(true, false, false, 14, MakeColor(40, 50, 60)), bar);
  EXPECT_EQ(scrollBarBuilds, 1);
}

TEST_F(ImageRegistryTest, SizesThatAreNotPositiveGiveNothing) {
  EXPECT_FALSE(registry.GetGeneratedImage({0, 5}, 1, 0, 0));
  EXPECT_FALSE(registry.GetGeneratedImage({5, -1}, 1, 0, 0));
  EXPECT_FALSE(registry.GetScrollBarSkin(false, false, false, 0, 0));
  EXPECT_FALSE(registry.GetFrameImage({-4, 4}, 1));
  // The size is fine here; 3 is refused because it is not one of the sides 1, 2, 4 and 8.
  EXPECT_FALSE(registry.GetFrameImage({4, 4}, 3));
  // Bad sizes are refused before a builder runs.
  EXPECT_EQ(generatedBuilds + scrollBarBuilds, 0);
}

TEST_F(ImageRegistryTest, AMissOverTheIdleLimitFreesTheEntryReleasedLongestAgo) {
  struct Case {
    int limit;
    std::function<SharedRef<SharedImageEntry>(int n)> get;
    std::function<int()> idle;
  };
  const Case cases[] = {
      {ImageRegistry::kIdleGeneratedLimit,
       [this](int n) { return Untyped(registry.GetGeneratedImage({n + 1, 4}, 0, 0, 0)); },
       [this] { return registry.IdleGenerated(); }},
      {ImageRegistry::kIdleScrollBarLimit,
       [this](int n) { return Untyped(registry.GetScrollBarSkin(false, false, false, n + 1, 0)); },
       [this] { return registry.IdleScrollBar(); }},
      {ImageRegistry::kIdleFrameLimit,
       [this](int n) { return Untyped(registry.GetFrameImage({n + 1, 4}, 1)); },
       [this] { return registry.IdleFrames(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    std::vector<SharedRef<SharedImageEntry>> entries;
    // Makes limit + 1 entries, one more than may stay idle. The getters use n + 1 as the size,
    // because 0 would be refused.
    for (int n = 0; n <= c.limit; ++n) entries.push_back(c.get(n));
    SharedRef<SharedImageEntry> kept = c.get(5000);  // in use: never freed
    std::vector<SharedImageEntry*> released;
    // Released in index order, so released[0] has been idle longest. The stored pointers are used
    // only to compare addresses, since the first one is freed below.
    for (auto& e : entries) {
      released.push_back(e.Get());
      e.Reset();
    }
    // Releasing frees nothing by itself; the surplus entry stays until the next miss.
    ASSERT_EQ(c.idle(), c.limit + 1);
    // Over the limit: one miss frees one idle entry, the first released.
    SharedRef<SharedImageEntry> held1 = c.get(6000);
    EXPECT_EQ(c.idle(), c.limit);
    // At the limit nothing more goes; the others are all still there (a hit
    // takes an entry out of the idle count).
    SharedRef<SharedImageEntry> held2 = c.get(7000);
    EXPECT_EQ(c.idle(), c.limit);
    // Entry 1 was released second, so getting the same address back shows that only entry 0 was
    // freed.
    SharedRef<SharedImageEntry> hit = c.get(1);
    EXPECT_EQ(hit.Get(), released[1]);
    EXPECT_EQ(c.idle(), c.limit - 1);
    EXPECT_EQ(kept->refCount, 1);
  }
  // The first released generated image was freed, so asking again builds it.
  const int builds = generatedBuilds;
  // Size {1, 4} is what n = 0 asked for in the first case.
  registry.GetGeneratedImage({1, 4}, 0, 0, 0);
  EXPECT_EQ(generatedBuilds, builds + 1);
}

TEST_F(ImageRegistryTest, FrameImagesHaveTheMarginsOfTheirSide) {
  struct Case {
    int side;
    std::array<std::int32_t, 4> margins;
  };
  const Case cases[] = {{1, {0, 4, 3, 8}}, {2, {4, 0, 8, 3}}, {4, {3, 4, 3, 8}}, {8, {4, 3, 8, 3}}};
  for (const Case& c : cases) {
    SharedRef<FrameImage> image = registry.GetFrameImage({30, 12}, c.side);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->margins, c.margins);
    for (Bitmap* face : {&image->normal, &image->pressed}) {
      // The last two margins are the total width and height added to the face: side 8 gives 30 + 8
      // by 12 + 3, so 38 x 15.
      EXPECT_EQ(face->Size(), (PixelSize{30 + c.margins[2], 12 + c.margins[3]}));
      EXPECT_TRUE(face->hasAlpha);
    }
  }
  EXPECT_EQ(shadowDraws, 1);  // kind 8 only
}

TEST_F(ImageRegistryTest, RecolouringBeforeLoadingDoesNothing) {
  // No program images are loaded yet, so the call must cope with empty slots and leave them empty.
  registry.RecolorProgramImages();
  for (int slot = 0; slot < kProgramImageCount; ++slot) EXPECT_TRUE(registry.ProgramImage(slot).IsEmpty());
}
