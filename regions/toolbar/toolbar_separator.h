#pragma once
// The toolbar's Separator element: a darker groove down the middle of its
// slot.

#include <cstdint>

#include "gui/widgets/widget.h"

class ToolbarSeparator final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65723;

  ToolbarSeparator() { id = kElementId; }
  void Paint(Painter& painter, const Rect& clip) override;
};
