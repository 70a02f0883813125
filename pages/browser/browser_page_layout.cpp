/*
 * Splits the page below the header into an object browser on the left and a file browser on the
 * right. A drag yields a new width setting, which the plan then widens by two gaps and limits to
 * the page, so both functions must use the same gap and reserve.
 */
#include "pages/browser/browser_page_layout.h"

#include <algorithm>

namespace {

constexpr std::int32_t kSplitterWidth = 5;
constexpr std::int32_t kMinimumObjectWidth = 50;
constexpr std::int32_t kFileBrowserReserve = 55;

std::int32_t Gap(std::int32_t buttonSize) { return buttonSize * 5 / 18; }

}  // namespace

BrowserPanelsPlan PlanBrowserPanels(const BrowserPanelsInput& in) {
  const std::int32_t B = in.buttonSize;
  const std::int32_t g = Gap(B);
  const std::int32_t top = B + 2 * g + 1;
  const std::int32_t height = std::max(0, in.height - top);
  BrowserPanelsPlan plan;
  std::int32_t objectWidth = 0;
  if (in.showObjectBrowser) {
    // With B 21, width 800 and setting 200, g is 5 and the result is min(210, 735) = 210; the
    // outer max lets the 50 pixel minimum win on a narrow page.
    objectWidth = !in.showFileBrowser
                      ? in.width
                      : std::max(std::min(in.objectBrowserWidth + 2 * g, in.width - 2 * g - kFileBrowserReserve),
                                 2 * g + kMinimumObjectWidth);
  }
  const bool objectShown = in.showObjectBrowser && objectWidth > 2 * g;
  plan.objectShown = objectShown;
  if (objectShown) plan.objectBrowser = {0, top, objectWidth, height};
  // In that example the file browser and the splitter both start at x 205, inside the object
  // browser's right margin.
  const std::int32_t fileX = objectShown ? objectWidth - 2 * g + kSplitterWidth : 0;
  const std::int32_t fileWidth = in.width - fileX;
  const bool fileShown = in.showFileBrowser && fileWidth > 2 * g;
  plan.fileShown = fileShown;
  if (fileShown) plan.fileBrowser = {fileX, top, fileWidth, height};
  if (objectShown && fileShown) plan.splitter = {objectWidth - g, top, kSplitterWidth, height};
  return plan;
}

std::int32_t DraggedObjectBrowserWidth(std::int32_t startWidth, std::int32_t dx, std::int32_t pageWidth,
                                       std::int32_t buttonSize) {
  const std::int32_t g = Gap(buttonSize);
  return std::max(kMinimumObjectWidth, std::min(pageWidth - 2 * g - kFileBrowserReserve, startWidth + dx));
}
