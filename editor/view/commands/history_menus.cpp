/*
 * Lists the steps of the edited object's history in a menu and then undoes or redoes as many as
 * the chosen item asks for. Building holds a shared lock that ends before the menu is shown, and
 * RunChoice takes the exclusive lock afterwards. Items and steps are linked by order alone, so
 * AddItems must list them in the order Undo or Redo takes them.
 */
#include "editor/view/commands/history_menus.h"

#include <fmt/xchar.h>

#include <vector>

#include "core/platform/clock.h"
#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"

namespace history_menus {

// An age of 3725000 ms is 3725 s and gives 01:02:05. Hours are not wrapped at 24.
std::wstring ItemText(std::uint32_t ageMs, const std::wstring& name) {
  const std::uint32_t seconds = ageMs / 1000;
  return fmt::format(L"{:02d}:{:02d}:{:02d}    {}", seconds / 3600, seconds / 60 % 60, seconds % 60, name);
}

bool AddItems(MenuBuilder& menu, const UndoHistory& history, bool redo, std::uint32_t now) {
  std::vector<const UndoItem*> steps;
  const UndoItem* firstUndone = history.FirstUndone();
  if (redo) {
    for (const UndoItem* item = firstUndone; item != nullptr; item = history.Next(item)) steps.push_back(item);
  } else {
    // The done steps end before the first undone one, or at the list's end if none is undone.
    // Inserting at the front puts the newest first.
    for (const UndoItem* item = history.First(); item != nullptr && item != firstUndone; item = history.Next(item))
      steps.insert(steps.begin(), item);
  }
  int id = kFirstItem;
  // The age is taken modulo 2^32, so it stays right when the clock wraps once between step and
  // menu.
  for (const UndoItem* step : steps) menu.AddItemLiteral(id++, ItemText(now - step->GetTimeStamp(), step->GetName()));
  return !steps.empty();
}

void RunChoice(EditorView& view, int chosen, bool redo) {
  if (chosen < kFirstItem) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = view.GetEditedObject(token);
  if (object == nullptr) return;
  // The id kFirstItem + 2 means three steps. The history may have changed while the menu was open,
  // so the loop stops at the first step that fails.
  for (int n = chosen - kFirstItem + 1; n > 0; --n)
    if (!(redo ? object->History().Redo() : object->History().Undo())) break;
}

}  // namespace history_menus

namespace {

void ShowHistoryMenu(EditorView& view, Widget& button, bool redo) {
  const int chosen = ShowMenuBelow(button, [&](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sequence* object = view.GetEditedObject(token);
    return object != nullptr && history_menus::AddItems(menu, object->History(), redo, MillisecondTime());
  });
  history_menus::RunChoice(view, chosen, redo);
}

}  // namespace

void EditorView::ShowUndoMenu(Widget& button) { ShowHistoryMenu(*this, button, false); }
void EditorView::ShowRedoMenu(Widget& button) { ShowHistoryMenu(*this, button, true); }
