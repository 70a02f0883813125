/*
 * Finds what an editor command works on and puts the finished action on the object's history. The
 * play object comes from the view; the transport and the clipboard come from the command services
 * and are null when their function is unset, so callers test them. An action is performed directly
 * or inside a progress record that covers both its building and its performing.
 */
#include "editor/view/commands/editor_command_context.h"

#include "actions/edit_action.h"
#include "core/progress_task.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "engine/transport/transport_controller.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace editor_commands {

Sequence* PlayObject(const EditorView& view, const LockToken& token) {
  if (Sequence* outer = view.GetOuterObject()) return outer;
  return view.GetEditedObject(token);
}

std::int64_t PlayPositionInObject(EditorView& view, LockToken& token) {
  Sequence* play = PlayObject(view, token);
  if (play == nullptr) return 0;
  TransportController* transport = Transport();
  // Without a transport, the position stored in the play object itself stands in for it.
  const std::int64_t position =
      transport != nullptr ? transport->GetPosition(token, play) : play->playPosition.load(std::memory_order_relaxed);
  return view.FromViewTime(token, position);
}

std::int32_t FocusTrackIndex(const EditorView& view, const LockToken& token) {
  const Track* focus = view.GetFocusTrack(token);
  return focus != nullptr ? focus->GetIndex() : 0;
}

TransportController* Transport() {
  const EditorCommandServices& services = GetEditorCommandServices();
  return services.transport ? services.transport() : nullptr;
}

ObjectClipboard* Clipboard() {
  const EditorCommandServices& services = GetEditorCommandServices();
  return services.clipboard ? services.clipboard() : nullptr;
}

void Perform(LockToken& token, Sequence& object, std::unique_ptr<EditAction> action) {
  if (action != nullptr) object.PerformAction(token, std::move(action));
}

}  // namespace editor_commands

namespace editor_commands {

bool PerformWithProgress(LockToken& token, Sequence& object, std::wstring_view text, double buildShare,
                         const std::function<std::unique_ptr<EditAction>(ProgressTask&)>& build) {
  ProgressTask task;
  task.SetText(text);
  // The link is saved because the record lives on this stack frame: the old one must be back
  // before the call returns.
  ProgressTask* previous = object.currentProgress;
  object.currentProgress = &task;
  // With a buildShare of 0.3, building fills 0 to 0.3 of the record and performing fills 0.3 to 1.
  task.SetSubRange(0.0, buildShare);
  std::unique_ptr<EditAction> action = build(task);
  bool performed = false;
  if (action != nullptr) {
    task.SetSubRange(buildShare, 1.0);
    performed = object.PerformAction(token, std::move(action));
    task.SetProgress(1.0);
  }
  object.currentProgress = previous;
  return performed;
}

}  // namespace editor_commands
