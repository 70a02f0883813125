/*
 * Computes the frame's rectangles from top to bottom and then left to right. The vertical
 * positions come first, then the widths of the left side, centre and right side, which are fitted
 * to the frame before a rectangle uses them. The tabs are laid out last along a running x, so each
 * depends on the one before.
 */
#include "pages/frame/frame_layout.h"

#include <algorithm>

namespace {

// A tab at x, w wide, that ends at `limit` at the latest.
Rect ClippedTab(std::int32_t x, std::int32_t top, std::int32_t width, std::int32_t height, std::int32_t limit) {
  const std::int32_t left = std::min(limit, x);
  return {left, top, std::min(width, limit - left), height};
}

}  // namespace

FrameLayout PlanFrameLayout(const FrameLayoutInput& in, const FrameTextWidth& textWidth) {
  FrameLayout out;
  const std::int32_t B = in.buttonSize;
  const std::int32_t g = in.gap;
  const std::int32_t W = in.width;
  const std::int32_t H = in.height;

  // A hidden bar is placed just above the frame, so its bottom is 0 and the rows below move up:
  // with B = 21 and g = 5 the tabs start at 5 instead of 26.
  out.menuBar = in.menuBarHidden ? Rect{0, -B, W, B} : Rect{0, 0, W, B};
  out.tabTop = out.menuBar.Bottom() + g;
  out.pageTop = out.tabTop + B + 1;
  const std::int32_t yp = out.pageTop;
  const std::int32_t pageHeight = H - yp;

  out.narrow = in.scale * 800 >= W;
  const std::int32_t o = static_cast<std::int32_t>(in.scale * 200);
  const std::int32_t t = g + o;
  out.smallestPage = o;
  // Capped so that two compact tabs and three gaps fit within the smallest page width.
  out.compactTab = std::min(2 * B, (o - 3 * g) / 2);
  const std::int32_t c = out.compactTab;

  std::int32_t I = std::max(in.inspectorWidth, o);
  std::int32_t Bw = std::max(in.browserWidth, o);
  std::int32_t Hw = std::max(in.helpWidth, o);
  // One page at most takes the left side; the inspector wins when both are open. L and R include
  // the splitter's gap.
  std::int32_t L = in.inspectorOpen ? I + g : in.browserOpen ? Bw + g : 0;
  std::int32_t R = in.helpSidebar && in.helpOpen ? Hw + g : 0;
  const std::int32_t C = std::max(static_cast<std::int32_t>(in.scale * 100), W - R - L);
  // The help side gives way first, then the left side, neither below t. At scale 1 and g = 5 with
  // W = 700, L = 305 and R = 455, the centre is 100, R shrinks to 295 and L stays.
  if (R > 0 && W < R + C + L) {
    R = std::max(W - C - L, t);
    Hw = R - g;
  }
  if (L > 0 && W < C + R + L) {
    L = std::max(W - C - R, t);
    (in.inspectorOpen ? I : Bw) = L - g;
  }

  const auto sideTabWidth = [&](const std::wstring& label) { return out.narrow ? c : textWidth(label) + B; };
  const std::int32_t inspectorTabWidth = sideTabWidth(in.inspectorLabel);
  out.inspectorTab = {g, out.tabTop, inspectorTabWidth, B};
  out.inspectorPage = {0, yp, I, pageHeight};
  const std::int32_t browserTabWidth = sideTabWidth(in.browserLabel);
  out.browserTab = {g + inspectorTabWidth + g, out.tabTop, browserTabWidth, B};
  out.browserPage = {0, yp, Bw, pageHeight};

  out.centre = {L, yp, C, pageHeight};
  // With no left page the tabs must clear both side tabs, which then share the row with them.
  std::int32_t x = L >= 1 ? L + g : g + inspectorTabWidth + g + browserTabWidth + 4 * g;
  out.leftSplitter = {L - g, yp, g, pageHeight};
  out.rightSplitter = {L + C, yp, g, pageHeight};

  const std::int32_t limit = L + C;
  out.startTab = ClippedTab(x, out.tabTop, c, B, limit);
  // Advances by the full width, not the clipped one, so once a tab is cut off the following ones
  // get zero width at the limit.
  x = out.startTab.x + c + g;
  for (const std::wstring& label : in.projectLabels) {
    const std::int32_t width = textWidth(label) + B;
    out.projectTabs.push_back(ClippedTab(x, out.tabTop, width, B, limit));
    x = out.projectTabs.back().x + width + g;
  }

  out.helpShown = in.helpSidebar;
  if (in.helpSidebar) {
    const std::int32_t E = L + C + R;
    out.helpPage = {E - Hw, yp, Hw, pageHeight};
    const std::int32_t width = textWidth(in.helpLabel) + B;
    // Right-aligned one gap from the edge, but pushed right when the project tabs reach that far.
    out.helpTab = {std::max(x, E - g - width), out.tabTop, width, B};
  }
  return out;
}
