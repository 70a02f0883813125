// Where the Browser page's panels and splitter lie, and how far the
// splitter may be dragged.
#include "pages/browser/browser_page_layout.h"

#include <gtest/gtest.h>

namespace {

// B = 18: g = 5, the panels start at y = 29.
TEST(BrowserPageLayout, PanelsAndSplitter) {
  const struct {
    bool object, file;
    std::int32_t width, setting;
    Rect objectRect, fileRect, splitter;
  } cases[] = {
      {true, true, 600, 200, {0, 29, 210, 271}, {205, 29, 395, 271}, {205, 29, 5, 271}},
      // The setting is held so that the file browser keeps its room, and
      // the object browser keeps 2g + 50.
      {true, true, 300, 400, {0, 29, 235, 271}, {230, 29, 70, 271}, {230, 29, 5, 271}},
      {true, true, 600, 10, {0, 29, 60, 271}, {55, 29, 545, 271}, {55, 29, 5, 271}},
      // One panel alone fills the page.
      {true, false, 600, 200, {0, 29, 600, 271}, {}, {}},
      {false, true, 600, 200, {}, {0, 29, 600, 271}, {}},
  };
  for (const auto& c : cases) {
    BrowserPanelsInput in;
    in.width = c.width;
    in.height = 300;
    in.buttonSize = 18;
    in.showObjectBrowser = c.object;
    in.showFileBrowser = c.file;
    in.objectBrowserWidth = c.setting;
    const BrowserPanelsPlan plan = PlanBrowserPanels(in);
    EXPECT_EQ(plan.objectShown, c.object) << c.width << " " << c.setting;
    EXPECT_EQ(plan.fileShown, c.file) << c.width << " " << c.setting;
    if (c.object) EXPECT_EQ(plan.objectBrowser, c.objectRect) << c.width << " " << c.setting;
    if (c.file) EXPECT_EQ(plan.fileBrowser, c.fileRect) << c.width << " " << c.setting;
    EXPECT_EQ(plan.splitter, c.splitter) << c.width << " " << c.setting;
  }
}

TEST(BrowserPageLayout, TheSplitterDragKeepsBothPanelsUsable) {
  EXPECT_EQ(DraggedObjectBrowserWidth(200, 40, 600, 18), 240);
  EXPECT_EQ(DraggedObjectBrowserWidth(200, -400, 600, 18), 50) << "the object browser keeps 50";
  EXPECT_EQ(DraggedObjectBrowserWidth(200, 900, 600, 18), 535) << "the file browser keeps 2g + 55";
}

}  // namespace
