#pragma once
// Where the last dialog of a property dialog class was closed in this run
// (one place per class), and the two questions tests ask of it.

#include "gui/windows/remembered_position.h"

template <typename Dialog>
class ClassPosition {
 public:
  static Point LastPosition() { return position.Position(); }
  static void ForgetLastPosition() { position.Forget(); }

 protected:
  static inline RememberedPosition position;
};
