// The host tree has no device contexts: the tab and its body paint nothing
// there, which is all headless widget trees need.
#include "gui/dropdown/drop_down_selector.h"

void DropDownButton::Paint(Painter& painter, const Rect& clip) {
  if (owner != nullptr) owner->PaintOverButton(painter, *this, clip);
}

void DropDownSelector::Paint(Painter&, const Rect&) {}
