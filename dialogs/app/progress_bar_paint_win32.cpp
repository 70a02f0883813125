/*
 * Draws the dialog face and the two parts of the bar, and forces repaints outside the normal
 * message flow. RepaintProgressBar marks just the bar invalid and then goes through the same
 * update, with signals held, as a repaint of the whole window.
 */
#include "dialogs/app/progress_bar_paint.h"

#include <windows.h>

#include "core/signals/signal_queue.h"

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/windows/window_base.h"

namespace {

constexpr ColorValue kFace = ThemeColorRef(16);
constexpr ColorValue kHighlight = ThemeColorRef(20);

// Each channel c becomes c - trunc(16 c / 255).
ColorValue EmptyBarColor() { return DarkenColor(ResolveThemeColor(kFace), 16); }

}  // namespace

void PaintProgressDialog(Painter& painter, const Rect& client, const ProgressBarFill& bar, const Rect& clip) {
  PaintProgressDialog(painter, client, bar.BarRect(), bar.FilledPixels(), clip);
}

void PaintProgressDialog(Painter& painter, const Rect& client, const Rect& r, int filled, const Rect& clip) {
  painter.FillSolidRect(client, kFace, clip);
  if (r.width == 0) return;
  // The two parts meet at r.x + filled without overlapping: a bar 200 wide with 50 filled gets 50
  // highlighted pixels and 150 darker ones.
  painter.FillSolidRect({r.x, r.y, filled, r.height}, kHighlight, clip);
  painter.FillSolidRect({r.x + filled, r.y, r.width - filled, r.height}, EmptyBarColor(), clip);
  DrawSoftShadow(painter, 15, r, clip);
}

void RepaintWithSignalsHeld(WindowBase& window) {
  SignalQueueGate.store(0);
  window.UpdateNow();
  SignalQueueGate.store(1);
}

bool RepaintProgressBar(WindowBase& window, const ProgressBarFill& bar) {
  const Rect& r = bar.BarRect();
  if (window.Hwnd() == nullptr || r.width == 0 || r.height == 0) return false;
  // RECT takes edges, not sizes, with right and bottom exclusive, so the extents are added to the
  // origin.
  RECT area{r.x, r.y, r.x + r.width, r.y + r.height};
  InvalidateRect(static_cast<HWND>(window.Hwnd()), &area, FALSE);
  RepaintWithSignalsHeld(window);
  return true;
}
