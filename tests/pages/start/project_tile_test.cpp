// A Start page tile: laid out by its picture rectangle, pressed only inside
// the picture, clicks on press and on a release inside, and an old picture
// fading out while the new one comes.
#include "pages/start/project_tile.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/pages/picture_test_clock.h"

namespace {

// The picture cache fixture is a base class, so the folder and cache that the members below use
// exist before them. A blank picture is stored for both projects, which lets a test load either
// one. The tile is placed by its picture rectangle, while the mouse events sent to it carry
// coordinates local to the grown widget.
class ProjectTileTest : public ::testing::Test, protected tarvik_test::PictureCacheFixture {
 protected:
  ProjectTileTest() {
    StoreBlank(first);
    StoreBlank(second);
    root.SetRect({0, 0, 800, 600});
    root.AttachToWindow(&window);
    tile.SetParent(&root);
    tile.SetRect({100, 50, 200, 150});
    // Recording the flags tells the two kinds of click apart: a plain press leaves 0, a release
    // leaves kEventReleased.
    tile.onClick = [this](ProjectTile&, const WidgetEvent& event) { clicks.push_back(event.flags); };
  }
  // The body runs before any member is destroyed, so the tile leaves its parent while root, window
  // and clicks still exist.
  ~ProjectTileTest() override { tile.Detach(); }
  static WidgetEvent Mouse(std::uint32_t code, std::int32_t x, std::int32_t y, std::uint32_t flags = 0) {
    return {code, flags, x, y};
  }

  std::wstring first = folder.Path(L"One.tvk");
  std::wstring second = folder.Path(L"Two.tvk");
  FakeWindow window;
  Widget root;
  ProjectTile tile{5, &cache};
  std::vector<std::uint32_t> clicks;
};

}  // namespace

TEST_F(ProjectTileTest, TheWidgetIsThePictureGrownByTheSpacingAndHitsOnlyThePicture) {
  // 5 is added on each side: 100 - 5 = 95, 50 - 5 = 45, 200 + 10 = 210, 150 + 10 = 160.
  EXPECT_EQ(tile.RectRef(), (Rect{95, 45, 210, 160}));
  EXPECT_EQ(tile.GetRect(), (Rect{100, 50, 200, 150}));
  EXPECT_EQ(tile.PictureRect(), (Rect{5, 5, 200, 150}));
  // The far edges are exclusive: the picture starts at 5 and is 200 wide, so x = 204 still hits
  // and 205 misses.
  const std::pair<Point, bool> points[] = {
      {{5, 5}, true}, {{204, 154}, true}, {{4, 50}, false}, {{205, 50}, false}, {{50, 155}, false},
  };
  for (const auto& [point, hit] : points) EXPECT_EQ(tile.HitTest(point), hit) << point.x << "," << point.y;
}

TEST_F(ProjectTileTest, PressAndReleaseInsideClickTwiceAndOutsideOnlyOnce) {
  WidgetEvent onFrame = Mouse(kEventLeftButton, 2, 50);
  EXPECT_FALSE(tile.OnLeftDown(onFrame));  // the highlight frame is not the picture
  EXPECT_TRUE(clicks.empty());

  WidgetEvent down = Mouse(kEventRightButton, 50, 50);
  ASSERT_TRUE(tile.OnRightDown(down));
  EXPECT_TRUE(tile.IsPressed());
  // The capture lets the tile see the pointer at x = 300, beyond its own width of 210.
  EXPECT_EQ(Widget::Captured(), &tile);
  WidgetEvent away = Mouse(kEventRightButton, 300, 50);
  tile.OnMouseMove(away);
  EXPECT_FALSE(tile.IsPressed());  // the pressed look follows the pointer
  WidgetEvent back = Mouse(kEventRightButton, 60, 60);
  tile.OnMouseMove(back);
  EXPECT_TRUE(tile.IsPressed());
  WidgetEvent up = Mouse(kEventRightButton, 60, 60, kEventReleased);
  EXPECT_TRUE(tile.OnRightUp(up));
  EXPECT_FALSE(tile.IsPressed());
  EXPECT_EQ(Widget::Captured(), nullptr);
  EXPECT_EQ(clicks, (std::vector<std::uint32_t>{0, kEventReleased}));

  clicks.clear();
  WidgetEvent press = Mouse(kEventLeftButton, 50, 50, kEventCtrl);
  ASSERT_TRUE(tile.OnLeftDown(press));
  WidgetEvent outside = Mouse(kEventLeftButton, 300, 50, kEventReleased | kEventCtrl);
  // The release is still handled outside, because it has to end the press even though it gives no
  // click.
  EXPECT_TRUE(tile.OnLeftUp(outside));
  EXPECT_EQ(clicks, (std::vector<std::uint32_t>{kEventCtrl}));  // no release click outside
  EXPECT_FALSE(tile.IsPressed());
}

TEST_F(ProjectTileTest, ANewPictureFadesTheLoadedOneOutAndTheSamePathChangesNothing) {
  tile.SetPicture(first);
  tile.SetPicture(second);  // the first was not loaded yet: nothing to fade out
  EXPECT_TRUE(tile.FadingCopies().empty());
  Serve();
  ASSERT_TRUE(tile.Image());
  tile.SetPicture(second);
  EXPECT_TRUE(tile.FadingCopies().empty());

  tile.SetPicture(first);
  ASSERT_EQ(tile.FadingCopies().size(), 1u);
  const FadingImageView& copy = *tile.FadingCopies().front();
  // The fading copy keeps the old path and picture place, while the tile itself already reports
  // the new path.
  EXPECT_EQ(copy.Path(), second);
  EXPECT_EQ(copy.RectRef(), tile.PictureRect());
  EXPECT_TRUE(copy.IsFading());
  EXPECT_EQ(tile.Path(), first);
}
