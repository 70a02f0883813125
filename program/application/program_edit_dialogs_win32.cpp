/*
 * Turns an editor command id into its adjust dialog and runs it. MakeEditDialog finds the edited
 * object, picks the dialog class and constructs it, all under one shared hold of the project lock;
 * RunEditDialogInProgram then runs the result. Null stands for nothing to show, whether the
 * command is unknown or the editor has no fitting object, and the command then ends silently.
 */
#include "program/application/program_edit_dialogs.h"

#include <memory>

#include "dialogs/edit/adjust_points_dialog.h"
#include "dialogs/edit/adjust_sound_events_dialog.h"
#include "dialogs/edit/adjust_timing_dialog.h"
#include "dialogs/edit/adjust_transposition_dialog.h"
#include "dialogs/edit/adjust_velocities_dialog.h"
#include "dialogs/edit/beat_slice_dialog.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/commands/editor_timing_nesting.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "gui/windows/window_base.h"
#include "model/devices/device_object_casts.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"

namespace {

constexpr int kAdjustTiming = 33218;
constexpr int kAdjustTransposition = 33223;
constexpr int kAdjustVelocities = 33224;
constexpr int kAdjustPoints = 33225;
constexpr int kBeatSlice = 33241;
constexpr int kAdjustSoundEvents = 33222;

// The clipboard service may be unset, so it is tested before it is called; the dialogs then get a
// null clipboard.
const ObjectClipboard* EditorClipboard() {
  const auto& clipboard = GetEditorCommandServices().clipboard;
  return clipboard ? clipboard() : nullptr;
}

// The parameter of the track whose event the editor shows nested.
const Parameter* CurveParameter(const EditorView& view) {
  const Track* track = view.GetOuterEventTrack();
  return track != nullptr ? AsParameter(track->GetParameter()) : nullptr;
}

// The guard ends with this function. Kept through the modal run, the shared hold would shut out
// writers for as long as the dialog stays open.
std::unique_ptr<ModalDialog> MakeEditDialog(EditorView& view, int command) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // These two dialogs need an arrangement, the others accept any edited sequence, so the two
  // groups ask the editor different questions.
  if (command == kBeatSlice || command == kAdjustSoundEvents) {
    Arrangement* arrangement = view.GetEditedArrangement(token);
    if (arrangement == nullptr) return nullptr;
    if (command == kBeatSlice) return std::make_unique<BeatSliceDialog>(token, *arrangement);
    return std::make_unique<AdjustSoundEventsDialog>(token, *arrangement, EditorClipboard());
  }
  Sequence* edited = view.GetEditedObject(token);
  if (edited == nullptr) return nullptr;
  switch (command) {
    case kAdjustTiming:
      // When the editor yields a nesting, the dialog gets it as well; otherwise it is built from
      // the edited object and the grid alone.
      if (const auto nesting = EditorTimingNesting(view, token))
        return std::make_unique<AdjustTimingDialog>(token, *edited, *nesting, view.Grid());
      return std::make_unique<AdjustTimingDialog>(token, *edited, view.Grid());
    case kAdjustTransposition: return std::make_unique<AdjustTranspositionDialog>(token, *edited);
    case kAdjustVelocities: return std::make_unique<AdjustVelocitiesDialog>(token, *edited, EditorClipboard());
    case kAdjustPoints:
      return std::make_unique<AdjustPointsDialog>(token, *edited, CurveParameter(view), EditorClipboard());
    default: return nullptr;
  }
}

}  // namespace

void RunEditDialogInProgram(EditorView& view, int command) {
  std::unique_ptr<ModalDialog> dialog = MakeEditDialog(view, command);
  // The cast gives null when the editor's window is missing or is no WindowBase, and the dialog
  // then runs without an owner.
  if (dialog != nullptr) RunModalDialog(*dialog, dynamic_cast<WindowBase*>(view.Window()));
}
