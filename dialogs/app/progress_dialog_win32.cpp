/*
 * Shows a record's text and fraction, repainting synchronously when the text is set and when the
 * filled width changes. The bar's rectangle is read on first need, by a paint or a fraction, and
 * kept until Open starts a fresh bar.
 */
#include "dialogs/app/progress_dialog.h"

#include "dialogs/app/progress_bar_paint.h"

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
  // Must precede MoveTo: with a width of 0 any fraction fills 0 pixels, and no change would be
  // reported.
  ReadBar();
  if (bar_.MoveTo(fraction) && RepaintProgressBar(*this, bar_)) ++barRepaints_;
}

void ProgressDialog::ForceRepaint() { RepaintWithSignalsHeld(*this); }

void ProgressDialog::PaintBackground(Painter& painter, const Rect& rect) {
  ReadBar();
  PaintProgressDialog(painter, {0, 0, ClientRect().width, ClientRect().height}, bar_, rect);
}
