#include "gui/windows/drag_label.h"

#include <algorithm>

DragLabelLayout LayOutDragLabel(PixelSize text, std::int32_t lineHeight, PixelSize icon) {
  DragLabelLayout layout;
  const bool withIcon = icon.width > 0 && icon.height > 0;
  layout.size.height = std::max(text.height, lineHeight) + 4;
  if (withIcon) {
    layout.size.width = text.width + icon.width + 10;
    layout.size.height = std::max(layout.size.height, icon.height + 6);
    layout.icon = {3, (layout.size.height - icon.height) / 2};
    layout.text.x = icon.width + 7;
  } else {
    layout.size.width = text.width + 6;
    layout.text.x = 3;
  }
  layout.text.y = (layout.size.height - text.height) / 2;
  return layout;
}
