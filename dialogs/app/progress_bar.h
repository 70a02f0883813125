#pragma once
// The bar of the progress dialogs: where it lies in the dialog and how much
// of it is drawn filled. The filled part is a whole number of pixels wide,
// so a new fraction needs a repaint only when that number changes: a bar
// W pixels wide is repainted at most W times, however many reports come.

#include "gui/geometry/rect.h"

class ProgressBarFill {
 public:
  // In the dialog's client coordinates; a width of 0: not read yet.
  void SetRect(const Rect& rect) { rect_ = rect; }
  const Rect& BarRect() const { return rect_; }
  bool HasRect() const { return rect_.width != 0; }

  // Takes the fraction; true when the filled width changed.
  bool MoveTo(double fraction) {
    const double old = drawn_;
    drawn_ = fraction;
    return FilledPixels(old) != FilledPixels(fraction);
  }
  double Drawn() const { return drawn_; }
  int FilledPixels() const { return FilledPixels(drawn_); }

 private:
  int FilledPixels(double fraction) const { return static_cast<int>(rect_.width * fraction); }

  Rect rect_;
  double drawn_ = 0.0;
};
