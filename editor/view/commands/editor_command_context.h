#pragma once
// What the editor's command families share: the objects a command works
// on, as the view gives them, and the step that pushes a built action.

#include <cstdint>
#include <memory>

#include "core/project_lock.h"
#include "editor/view/commands/editor_command_table.h"

class EditAction;
class EditorView;
class ObjectClipboard;
class ProgressTask;
class Sequence;
class TransportController;

namespace editor_commands {

// The outer object when editing nested, else the edited object.
Sequence* PlayObject(const EditorView& view, const LockToken& token);
// The play object's position as the transport reports it, in the edited
// object's time (the view time when nothing is nested).
std::int64_t PlayPositionInObject(EditorView& view, LockToken& token);
// The index of the edited arrangement's focus track; 0 without one.
std::int32_t FocusTrackIndex(const EditorView& view, const LockToken& token);
TransportController* Transport();
ObjectClipboard* Clipboard();
// Pushes the action on the object's history; nothing without an action.
void Perform(LockToken& token, Sequence& object, std::unique_ptr<EditAction> action);

// Each family runs the commands it owns and reports whether the command
// was one of them.
bool RunFileCommand(EditorView& view, EditorCommand command, int id);
bool RunViewCommand(EditorView& view, EditorCommand command, int id);
bool RunTransportCommand(EditorView& view, EditorCommand command, int id);
bool RunSelectionCommand(EditorView& view, EditorCommand command, int id);
bool RunClipboardCommand(EditorView& view, EditorCommand command, int id);
bool RunEditCommand(EditorView& view, EditorCommand command, int id);

}  // namespace editor_commands

#include <functional>
#include <string_view>

namespace editor_commands {

// Builds an action in the first share of a progress record named text and
// performs it on the object in the rest; the object's progress link points
// to the record meanwhile. True when an action was built and performed.
bool PerformWithProgress(LockToken& token, Sequence& object, std::wstring_view text, double buildShare,
                         const std::function<std::unique_ptr<EditAction>(ProgressTask&)>& build);

}  // namespace editor_commands
