/*
 * Fills the add-track menu and carries out the choice. The two show methods differ only in where
 * the menu appears: each wraps its placement in a callback for RunAddTrackMenu, which supplies the
 * items. Ids in the template range are inserted here, other choices go through the editor's
 * command routing.
 */
#include "editor/view/commands/add_track_menu.h"

#include "editor/view/commands/editor_command_context.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"

namespace add_track_menu {

void Build(MenuBuilder& menu, bool clipboardHoldsTracks) {
  menu.AddItem(kAddTrack);
  if (clipboardHoldsTracks) menu.AddItem(kInsertTracksLast);
  const auto& templates = GetEditorCommandServices().hasTrackTemplates;
  if (!templates || !templates()) return;
  menu.AddSeparator();
  menu.AddItem(kTemplateCaption);
  // The caption is a heading, so it is disabled and cannot be chosen.
  menu.EnableItem(kTemplateCaption, false);
  if (const auto& add = GetEditorCommandServices().addTrackTemplateItems) add(menu, kFirstTemplate);
}

}  // namespace add_track_menu

void EditorView::ShowAddTrackMenu(Widget& button) {
  RunAddTrackMenu([&](const MenuBuild& build) { return ShowMenuBelow(button, build); });
}

void EditorView::ShowAddTrackMenuAt(Widget& pane, Point point) {
  RunAddTrackMenu([&](const MenuBuild& build) { return ShowMenuAt(pane, point, build); });
}

void EditorView::RunAddTrackMenu(const std::function<int(const MenuBuild&)>& show) {
  using namespace add_track_menu;
  const int chosen = show([&](MenuBuilder& menu) {
    // This lock covers only the filling of the menu and ends with the callback.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (GetEditedArrangement(token) == nullptr) return false;
    const ObjectClipboard* clipboard = editor_commands::Clipboard();
    Build(menu, clipboard != nullptr && !clipboard->Tracks().empty());
    return true;
  });
  // Template ids map to indexes by their offset, so 33458 is template 2. The arrangement is
  // fetched again because the earlier lock has been released.
  if (chosen >= kFirstTemplate && chosen <= kLastTemplate) {
    const auto& insert = GetEditorCommandServices().insertTrackTemplate;
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Arrangement* arrangement = GetEditedArrangement(token); arrangement != nullptr && insert)
      insert(token, *arrangement, chosen - kFirstTemplate);
  } else if (chosen != 0) {
    // No lock is held here, so the routed command can take its own.
    RouteCommand(chosen);
  }
}
