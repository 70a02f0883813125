#pragma once
// Where the project window frame puts its parts: the menu bar, the row of
// page tabs, the side pages with their splitters, the centre and the help
// sidebar. A plan computed from the frame's size, the metrics, the stored
// page widths and which pages are open; the widths it adjusts to fit hold
// for this layout only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/geometry/rect.h"

// The width of a text in the frame's font.
using FrameTextWidth = std::function<std::int32_t(std::wstring_view text)>;

struct FrameLayoutInput {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t buttonSize = 21;  // B
  std::int32_t gap = 5;          // g = B * 5 / 18
  double scale = 1.0;            // S
  bool menuBarHidden = false;
  std::int32_t inspectorWidth = 300;
  std::int32_t browserWidth = 450;
  std::int32_t helpWidth = 450;
  bool inspectorOpen = false;
  bool browserOpen = false;
  bool helpOpen = false;
  bool helpSidebar = true;
  std::wstring inspectorLabel;
  std::wstring browserLabel;
  std::wstring helpLabel;
  std::vector<std::wstring> projectLabels;
};

struct FrameLayout {
  bool narrow = false;             // side tabs show icons of the compact width
  std::int32_t smallestPage = 0;   // o
  std::int32_t compactTab = 0;     // c
  std::int32_t tabTop = 0;         // y_t
  std::int32_t pageTop = 0;        // y_p
  Rect menuBar;
  Rect inspectorTab, inspectorPage;
  Rect browserTab, browserPage;
  Rect centre;
  Rect leftSplitter, rightSplitter;
  Rect startTab;
  std::vector<Rect> projectTabs;
  bool helpShown = false;          // the sidebar setting is on: the help page is in the frame
  Rect helpTab, helpPage;
};

FrameLayout PlanFrameLayout(const FrameLayoutInput& in, const FrameTextWidth& textWidth);
