#pragma once
// A panel body that can be shown and hidden, paired with its tab (a
// DropDownButton, a sibling of the body in the same parent) that stays
// visible while the body is hidden and looks selected while it is shown.
// A selector starts hidden with its tab unselected.

#include <cstdint>
#include <string>

#include "gui/controls/theme_palette.h"
#include "gui/dropdown/drop_down_button.h"
#include "gui/widgets/widget.h"

class DropDownSelector : public Widget {
 public:
  DropDownSelector();
  ~DropDownSelector() override = default;

  // Gives the tab the command id, the text and the face colour (dropping
  // any font), then attaches the tab and the body to the parent.
  void Init(std::int32_t commandId, const std::wstring& text, ColorValue faceColor, Widget* parent);
  // The body becomes the selector's rectangle; the tab's face is the part of
  // outer outside the body, its side the one it sticks out of.
  void SetRects(const Rect& outer, const Rect& body);
  // Shows or hides the body; a change selects or unselects the tab.
  void SetVisible(bool shown);

  void Paint(Painter& painter, const Rect& clip) override;
  // Draws over the tab after it painted itself; nothing here.
  virtual void PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip);

  DropDownButton& Button() { return button_; }
  ColorValue background = 0xFFFFFFFF;  // none

 private:
  DropDownButton button_;
};
