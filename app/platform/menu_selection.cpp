// The highlighted menu command, as the window layer reports it.
#include "app/platform/application_base.h"

void ApplicationBase::OnMenuSelect(int commandId) {
  if (commandId == highlightedMenuCommand_) return;
  highlightedMenuCommand_ = commandId;
  menuSelectSignal_.Emit();
}
