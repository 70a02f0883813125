#pragma once
// A rack selector: a button that also shows its object's icon, right
// aligned in an icon area at the face's left end (the checked icon while
// the button is lit). With an icon area narrower than the icon + 4 no icon
// is drawn. The icon takes the button's icon alpha, and at most its own.

#include <cstdint>

#include "gui/controls/button_control.h"

class RackIconButton final : public ButtonControl {
 public:
  static constexpr std::int32_t kIconPadding = 4;

  void Paint(Painter& painter, const Rect& clip) override;

  // Where the icon goes on the face; empty when it does not fit.
  Rect IconRect() const;

  Bitmap* icon = nullptr;
  Bitmap* checkedIcon = nullptr;
  std::int32_t iconAreaWidth = 0;
  std::uint8_t iconAlpha = 255;
};
