#include "dialogs/app/progress_dialog.h"

#include <windows.h>

#include "core/signals/signal_queue.h"
#include "dialogs/app/progress_bar_paint.h"

void RepaintWithSignalsHeld(WindowBase& window) {
  SignalQueueGate.store(0);
  window.UpdateNow();
  SignalQueueGate.store(1);
}

ProgressDialog::ProgressDialog() : WindowBase(nullptr, kResourceId, 0) { text_.Bind(*this, kTextId, 0); }

void ProgressDialog::Open(const std::wstring& text) {
  bar_ = ProgressBarFill();
  ShowText(text);
  CenterOnMainWindow();
  Show();
  ForceRepaint();
}

void ProgressDialog::ShowText(const std::wstring& text) {
  if (Hwnd() == nullptr) return;
  text_.SetText(text);
  ForceRepaint();
}

void ProgressDialog::ReadBar() {
  if (bar_.HasRect()) return;
  Rect rect;
  GetControlPosition(kBarId, rect);
  bar_.SetRect(rect);
}

void ProgressDialog::ShowFraction(double fraction) {
  ReadBar();
  if (!bar_.MoveTo(fraction)) return;
  const Rect& r = bar_.BarRect();
  if (Hwnd() == nullptr || r.width == 0 || r.height == 0) return;
  ++barRepaints_;
  RECT area{r.x, r.y, r.x + r.width, r.y + r.height};
  InvalidateRect(static_cast<HWND>(Hwnd()), &area, FALSE);
  ForceRepaint();
}

void ProgressDialog::ForceRepaint() { RepaintWithSignalsHeld(*this); }

void ProgressDialog::PaintBackground(Painter& painter, const Rect& rect) {
  ReadBar();
  PaintProgressDialog(painter, {0, 0, ClientRect().width, ClientRect().height}, bar_, rect);
}
