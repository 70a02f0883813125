/*
 * Each button's press is only remembered and the menu opens on its release; a Ctrl press resets at
 * once and an Alt press arms nothing, so their releases are consumed without effect.
 */
#include "fxeditors/eq_type_selector.h"

#include <utility>

#include "gui/widgets/widget_event.h"

bool EqTypeSelector::OnLeftDown(WidgetEvent& event) {
  if ((event.flags & kEventCtrl) != 0) {
    ResetToDefault();
    return true;
  }
  leftPressed_ = (event.flags & kEventAlt) == 0;
  return true;
}

bool EqTypeSelector::OnLeftUp(WidgetEvent& /*event*/) {
  if (std::exchange(leftPressed_, false)) ShowMenu();
  return true;
}

bool EqTypeSelector::OnRightDown(WidgetEvent& /*event*/) {
  rightPressed_ = true;
  return true;
}

bool EqTypeSelector::OnRightUp(WidgetEvent& /*event*/) {
  if (std::exchange(rightPressed_, false)) ShowMenu();
  return true;
}
