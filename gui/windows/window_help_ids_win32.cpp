// The guide pages a window points at.
#include "gui/windows/window_base.h"

void WindowBase::SetHelpId(std::int32_t id) {
  if (id == helpId_) return;
  helpId_ = id;
  helpIdChanged.Emit();
}

void WindowBase::SetElementHelpId(std::int32_t id) {
  if (id == elementHelpId_) return;
  elementHelpId_ = id;
  helpIdChanged.Emit();
}
