/*
 * Opens the properties dialog that fits the kind of track and returns its result. The dialog is
 * built while the project lock is held, because its constructor gets the track itself, and it runs
 * after that block has ended.
 */
#include "program/application/program_track_dialogs.h"

#include <memory>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "dialogs/properties/effect_track_properties_dialog.h"
#include "dialogs/properties/parameter_track_properties_dialog.h"
#include "dialogs/properties/track_properties_dialog.h"
#include "model/tracks/track.h"

namespace {

std::unique_ptr<PropertyDialog> MakeTrackDialog(TrackPropertiesDialogKind kind, Track& track) {
  switch (kind) {
    case TrackPropertiesDialogKind::kTrack: return std::make_unique<TrackPropertiesDialog>(track);
    case TrackPropertiesDialogKind::kEffectTrack: return std::make_unique<EffectTrackPropertiesDialog>(track);
    case TrackPropertiesDialogKind::kParameterTrack: return std::make_unique<ParameterTrackPropertiesDialog>(track);
  }
  // Reached by a kind outside the three enumerators; the caller then returns 0, as for a missing
  // track.
  return nullptr;
}

}  // namespace

int RunTrackPropertiesDialogInProgram(TrackPropertiesDialogKind kind, ObjectRef& copy, int focusIndex) {
  std::unique_ptr<PropertyDialog> dialog;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The cast is unchecked, so the reference must point to a Track or to nothing.
    auto* track = static_cast<Track*>(copy.Get());
    if (track == nullptr) return 0;
    dialog = MakeTrackDialog(kind, *track);
  }
  if (dialog == nullptr) return 0;
  dialog->startFocus = focusIndex;
  return RunModalDialog(*dialog);
}
