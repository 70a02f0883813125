#pragma once
// Where a dialog was when it last went away, for the next time it shows
// (for the program's run only; not stored in the setup file).

#include "gui/geometry/rect.h"

class RememberedPosition {
 public:
  // The x of a position not taken yet.
  static constexpr int kNotPlaced = 32767;

  bool IsPlaced() const { return position_.x < kNotPlaced; }
  // Moves the window's top-left corner there unless the window is maximised
  // (size, activation and z-order stay); nothing before the first Remember.
  void MoveThere(void* hwnd) const;
  // Takes the window's top-left corner.
  void Remember(void* hwnd);
  Point Position() const { return position_; }
  void Forget() { position_ = {kNotPlaced, kNotPlaced}; }

 private:
  Point position_{kNotPlaced, kNotPlaced};
};
