#include "app/application/program_event_dialogs.h"

#include <windows.h>

#include <memory>

#include "core/project_lock.h"
#include "dialogs/properties/marker_properties_dialog.h"
#include "dialogs/properties/tempo_event_properties_dialog.h"

namespace {

template <typename Dialog, typename... Args>
bool RunEventDialog(Args&... args) {
  std::unique_ptr<Dialog> dialog;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    dialog = std::make_unique<Dialog>(args...);
  }
  return RunModalDialog(*dialog) == IDOK;
}

}  // namespace

EventDialogHooks ProgramEventDialogs() {
  EventDialogHooks hooks;
  hooks.editMarker = [](Sequence* sequence, MarkerEvent& marker) {
    return RunEventDialog<MarkerPropertiesDialog>(sequence, marker);
  };
  hooks.editTempoEvent = [](Sequence& owner, TempoEvent& event, bool isNew) {
    return RunEventDialog<TempoEventPropertiesDialog>(owner, event, isNew);
  };
  return hooks;
}
