// New windows of one type on the virtual display: each steps clear of the
// windows already shown, and a hidden one is shown again before a new one
// is made.
#include "app/lists/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gui/windows/window_fixtures_win32.h"

namespace {

// Every window it makes starts at (100, 100).
class CascadeTestWindowType : public WindowClassRecord {
 public:
  CascadeTestWindowType() : WindowClassRecord("TarvikTestCascade", 0, false) {}
  WindowBase* Create() override {
    auto* window = new TaggedWindow(this, kWindowResizable);
    window->SetFrameRect({100, 100, 300, 200});
    ++made;
    return window;
  }
  int made = 0;
};

Point ScreenCorner(const WindowBase& window) {
  RECT rect{};
  GetWindowRect(H(window), &rect);
  return {rect.left, rect.top};
}

class WindowPlacementTest : public WindowTestBase {};

TEST_F(WindowPlacementTest, ThreeNewWindowsCascadeByTwentyAndAHiddenOneComesBackFirst) {
  CascadeTestWindowType type;
  std::vector<WindowBase*> windows;
  std::vector<Point> corners;
  for (int i = 0; i < 3; ++i) {
    windows.push_back(OpenWindowPlaced(type));
    ASSERT_NE(windows.back(), nullptr);
    PumpMessages(1);
    EXPECT_TRUE(windows.back()->IsWindowShown());
    corners.push_back(ScreenCorner(*windows.back()));
  }
  EXPECT_EQ(corners, (std::vector<Point>{{100, 100}, {120, 120}, {140, 140}}));

  windows[1]->Hide();
  EXPECT_EQ(OpenWindowPlaced(type), windows[1]);
  EXPECT_TRUE(windows[1]->IsWindowShown());
  EXPECT_EQ(type.made, 3);
}

}  // namespace
