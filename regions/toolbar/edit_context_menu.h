#pragma once
// The editors' shared Edit menu: the context menu of the timeline panes and
// the drop-down of the local menu bar's Edit button. It fits the kind of
// object edited, the selected events, the selected time range, the
// clipboard and the cursor: what does not apply is greyed, and the wording
// follows the number of selected events. The menu only names commands; the
// caller shows it and hands the choice to the editor.

#include "core/project_lock.h"

class EditorView;
class MenuBuilder;

// Builds the menu under the caller's shared lock. `withTools` adds the
// tools of the editor's toolbars ([Settings] ToolMenus permitting);
// `awayFromSelection` (a click that hit no selected event) leaves the
// selected events out of the summary and greys the plural Cut, Copy and
// Delete.
void BuildEditContextMenu(EditorView& editor, LockToken& token, bool withTools, bool awayFromSelection,
                          MenuBuilder& menu);
