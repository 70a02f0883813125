#include "gui/images/image_registry.h"

#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"

#include <functional>
#include <vector>

namespace {

int generatedBuilds = 0;
int scrollBarBuilds = 0;
int shadowDraws = 0;

void CountGenerated(GeneratedImage&) { ++generatedBuilds; }
void CountScrollBar(ScrollBarImageSet&) { ++scrollBarBuilds; }
void CountShadow(Bitmap&, Bitmap&) { ++shadowDraws; }

class ImageRegistryTest : public ::testing::Test {
 protected:
  ImageRegistryTest() {
    generatedBuilds = scrollBarBuilds = shadowDraws = 0;
    registry.SetBuilders({&CountGenerated, &CountScrollBar, &CountShadow});
  }
  ImageRegistry registry;
};

}  // namespace

TEST_F(ImageRegistryTest, EqualRequestsShareOneEntryThatStaysCachedWhenIdle) {
  GeneratedImage* a = registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 0);
  GeneratedImage* b = registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  EXPECT_EQ(generatedBuilds, 1);
  registry.Release(a);
  registry.Release(b);
  EXPECT_EQ(registry.IdleGenerated(), 1);
  EXPECT_EQ(registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 0), a);
  EXPECT_EQ(generatedBuilds, 1);
  EXPECT_EQ(registry.IdleGenerated(), 0);

  // Any key part that differs is another entry.
  for (GeneratedImage* other : {registry.GetGeneratedImage({21, 18}, 3, MakeColor(1, 2, 3), 0),
                                registry.GetGeneratedImage({20, 18}, 4, MakeColor(1, 2, 3), 0),
                                registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 4), 0),
                                registry.GetGeneratedImage({20, 18}, 3, MakeColor(1, 2, 3), 1)})
    EXPECT_NE(other, a);
  EXPECT_EQ(generatedBuilds, 5);
}

TEST_F(ImageRegistryTest, PaletteReferencesMeetTheResolvedColour) {
  CurrentThemePalette().Set(9, MakeColor(40, 50, 60));
  GeneratedImage* direct = registry.GetGeneratedImage({8, 8}, 1, MakeColor(40, 50, 60), 0);
  EXPECT_EQ(registry.GetGeneratedImage({8, 8}, 1, ThemeColorRef(9), 0), direct);
  EXPECT_EQ(direct->color, MakeColor(40, 50, 60));
  ScrollBarImageSet* bar = registry.GetScrollBarImages(true, false, false, 14, ThemeColorRef(9));
  EXPECT_EQ(registry.GetScrollBarImages(true, false, false, 14, MakeColor(40, 50, 60)), bar);
  EXPECT_EQ(scrollBarBuilds, 1);
}

TEST_F(ImageRegistryTest, SizesThatAreNotPositiveGiveNothing) {
  EXPECT_EQ(registry.GetGeneratedImage({0, 5}, 1, 0, 0), nullptr);
  EXPECT_EQ(registry.GetGeneratedImage({5, -1}, 1, 0, 0), nullptr);
  EXPECT_EQ(registry.GetScrollBarImages(false, false, false, 0, 0), nullptr);
  EXPECT_EQ(registry.GetDropDownImage({-4, 4}, 1), nullptr);
  EXPECT_EQ(registry.GetDropDownImage({4, 4}, 3), nullptr);
  EXPECT_EQ(generatedBuilds + scrollBarBuilds, 0);
}

TEST_F(ImageRegistryTest, AMissOverTheIdleLimitFreesTheEntryReleasedLongestAgo) {
  struct Case {
    int limit;
    std::function<SharedImageEntry*(int n)> get;
    std::function<void(SharedImageEntry*)> release;
    std::function<int()> idle;
  };
  const Case cases[] = {
      {ImageRegistry::kIdleGeneratedLimit,
       [this](int n) { return registry.GetGeneratedImage({n + 1, 4}, 0, 0, 0); },
       [this](SharedImageEntry* e) { registry.Release(static_cast<GeneratedImage*>(e)); },
       [this] { return registry.IdleGenerated(); }},
      {ImageRegistry::kIdleScrollBarLimit,
       [this](int n) { return registry.GetScrollBarImages(false, false, false, n + 1, 0); },
       [this](SharedImageEntry* e) { registry.Release(static_cast<ScrollBarImageSet*>(e)); },
       [this] { return registry.IdleScrollBar(); }},
      {ImageRegistry::kIdleDropDownLimit, [this](int n) { return registry.GetDropDownImage({n + 1, 4}, 1); },
       [this](SharedImageEntry* e) { registry.Release(static_cast<DropDownImage*>(e)); },
       [this] { return registry.IdleDropDown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    std::vector<SharedImageEntry*> entries;
    for (int n = 0; n <= c.limit; ++n) entries.push_back(c.get(n));
    SharedImageEntry* kept = c.get(5000);  // in use: never freed
    for (SharedImageEntry* e : entries) c.release(e);
    ASSERT_EQ(c.idle(), c.limit + 1);
    // Over the limit: one miss frees one idle entry, the first released.
    c.get(6000);
    EXPECT_EQ(c.idle(), c.limit);
    // At the limit nothing more goes; the others are all still there (a hit
    // takes an entry out of the idle count).
    c.get(7000);
    EXPECT_EQ(c.idle(), c.limit);
    EXPECT_EQ(c.get(1), entries[1]);
    EXPECT_EQ(c.idle(), c.limit - 1);
    EXPECT_EQ(kept->refCount, 1);
  }
  // The first released generated image was freed, so asking again builds it.
  const int builds = generatedBuilds;
  registry.GetGeneratedImage({1, 4}, 0, 0, 0);
  EXPECT_EQ(generatedBuilds, builds + 1);
}

TEST_F(ImageRegistryTest, DropDownFacesHaveTheMarginsOfTheirKind) {
  struct Case {
    int kind;
    std::array<std::int32_t, 4> margins;
  };
  const Case cases[] = {{1, {0, 4, 3, 8}}, {2, {4, 0, 8, 3}}, {4, {3, 4, 3, 8}}, {8, {4, 3, 8, 3}}};
  for (const Case& c : cases) {
    DropDownImage* image = registry.GetDropDownImage({30, 12}, c.kind);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->margins, c.margins);
    for (Bitmap& face : image->faces) {
      EXPECT_EQ(face.Size(), (PixelSize{30 + c.margins[2], 12 + c.margins[3]}));
      EXPECT_TRUE(face.hasAlpha);
    }
  }
  EXPECT_EQ(shadowDraws, 1);  // kind 8 only
}

TEST_F(ImageRegistryTest, RecolouringBeforeLoadingDoesNothing) {
  registry.RecolorProgramImages();
  for (int slot = 0; slot < kProgramImageCount; ++slot) EXPECT_TRUE(registry.ProgramImage(slot).IsEmpty());
}
