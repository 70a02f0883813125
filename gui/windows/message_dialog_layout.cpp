#include "gui/windows/message_dialog_layout.h"

#include <algorithm>

std::vector<std::wstring> SplitMessageLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

int MessageButtonWidth(int labelWidth, const DialogUnitScale& scale) {
  return std::max(labelWidth + scale.Width(14), scale.Width(50));
}

MessageDialogLayout LayOutMessageDialog(const DialogUnitScale& scale, PixelSize textSize, PixelSize iconSize,
                                        const std::vector<int>& buttonWidths) {
  const int margin = scale.Width(7);
  const int gap = scale.Width(4);
  const int buttonHeight = scale.Height(14);
  const int bottomMargin = scale.Height(7);
  const int topMargin = scale.Height(10);
  const int textToButtons = scale.Height(12);
  const int iconToText = scale.Width(10);
  const bool hasIcon = iconSize.width > 0 && iconSize.height > 0;

  int buttonsWidth = 0;
  for (int w : buttonWidths) buttonsWidth += w;
  if (buttonWidths.size() > 1) buttonsWidth += gap * static_cast<int>(buttonWidths.size() - 1);

  const int contentWidth = textSize.width + (hasIcon ? iconSize.width + iconToText : 0);
  const int contentHeight = std::max(textSize.height, hasIcon ? iconSize.height : 0);

  MessageDialogLayout layout;
  layout.client = {2 * margin + std::max(contentWidth, buttonsWidth),
                   topMargin + contentHeight + textToButtons + buttonHeight + bottomMargin};
  if (hasIcon) layout.icon = {margin, topMargin, iconSize.width, iconSize.height};

  int x = (layout.client.width - buttonsWidth) / 2;
  const int y = layout.client.height - buttonHeight - bottomMargin;
  for (int w : buttonWidths) {
    layout.buttons.push_back({x, y, w, buttonHeight});
    x += w + gap;
  }

  const int left = hasIcon ? margin + iconSize.width + iconToText : margin;
  layout.textOrigin.x = left + (layout.client.width - textSize.width - left - margin) / 2;
  layout.textOrigin.y = topMargin;
  if (hasIcon && textSize.height < iconSize.height) layout.textOrigin.y += (iconSize.height - textSize.height) / 2;
  return layout;
}
