/*
 * Fills a table of callbacks that open modal editors for markers, events and track tags. Each
 * callback constructs its dialog while a project lock guard is alive, lets the guard go, then runs
 * the dialog and returns true only for IDOK. Where a start focus is given, it is set between those
 * two steps, because the modal run does not return until the dialog has closed.
 */
#include "program/application/program_pane_dialogs.h"

#include <windows.h>

#include <memory>

#include "core/project_lock.h"
#include "dialogs/properties/marker_properties_dialog.h"
#include "dialogs/properties/parameter_event_properties_dialog.h"
#include "dialogs/properties/sound_event_properties_dialog.h"
#include "dialogs/properties/tempo_event_properties_dialog.h"
#include "dialogs/properties/track_tags_dialog.h"

namespace {

// The guard is destroyed on return, after the dialog's constructor has finished, so the caller
// receives a dialog with the lock already released.
template <typename Dialog, ProjectLockGuard::Mode mode = ProjectLockGuard::Mode::Shared, typename... Args>
std::unique_ptr<Dialog> MakeDialog(Args&... args) {
  ProjectLockGuard token(mode);
  return std::make_unique<Dialog>(args...);
}

template <typename Dialog, typename... Args>
bool RunEventDialog(Args&... args) {
  // The temporary pointer lives until the end of this full expression, so the dialog outlasts its
  // own modal run.
  return RunModalDialog(*MakeDialog<Dialog>(args...)) == IDOK;
}
}  // namespace

PaneDialogHooks ProgramPaneDialogs() {
  PaneDialogHooks hooks;
  hooks.editMarker = [](Sequence* sequence, MarkerEvent& marker) {
    return RunEventDialog<MarkerPropertiesDialog>(sequence, marker);
  };
  hooks.editParameterEvent = [](Sequence* sequence, ParamEvent& event) {
    return RunEventDialog<ParameterEventPropertiesDialog>(sequence, event);
  };
  hooks.editSoundEvent = [](Sequence& owner, SoundEvent& event, int startFocus) {
    // Made under the exclusive lock: it makes a preview sequence of its own.
    auto dialog = MakeDialog<SoundEventPropertiesDialog, ProjectLockGuard::Mode::Exclusive>(owner, event);
    dialog->startFocus = startFocus;
    return RunModalDialog(*dialog) == IDOK;
  };
  hooks.editTempoEvent = [](Sequence& owner, TempoEvent& event, bool isNew) {
    return RunEventDialog<TempoEventPropertiesDialog>(owner, event, isNew);
  };
  hooks.editTrackTags = [](Arrangement& arrangement, int startTag, WindowBase* owner) {
    std::unique_ptr<TrackTagsDialog> dialog = MakeDialog<TrackTagsDialog>(arrangement);
    dialog->startFocus = startTag;
    return RunModalDialog(*dialog, owner) == IDOK;
  };
  return hooks;
}
