#pragma once
// Where the Browser page's two panels and the splitter between them lie:
// the object browser on the left, the file browser on the right, below the
// header row.

#include <cstdint>

#include "gui/geometry/rect.h"

struct BrowserPanelsInput {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t buttonSize = 21;  // B; the gap g is B × 5 / 18
  bool showObjectBrowser = true;
  bool showFileBrowser = true;
  std::int32_t objectBrowserWidth = 200;
};

struct BrowserPanelsPlan {
  bool objectShown = false;
  bool fileShown = false;
  Rect objectBrowser;
  Rect fileBrowser;
  Rect splitter;  // empty unless both are shown
};

BrowserPanelsPlan PlanBrowserPanels(const BrowserPanelsInput& input);

// The object browser's width setting while the splitter is dragged by dx
// from a start width: at least 50, and the file browser keeps 4g + 50.
std::int32_t DraggedObjectBrowserWidth(std::int32_t startWidth, std::int32_t dx, std::int32_t pageWidth,
                                       std::int32_t buttonSize);
