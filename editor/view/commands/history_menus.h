#pragma once
// The undo and redo history menus of an editor: one item per step of the
// edited object's history that can be undone (newest first) or redone (the
// next first), each showing the step's age and name; choosing the n-th
// item undoes (redoes) n steps.

#include <cstdint>
#include <string>

class EditorView;
class MenuBuilder;
class UndoHistory;

namespace history_menus {

// Dynamic menu items take ids from here upward.
inline constexpr int kFirstItem = 33456;

// "hh:mm:ss    name" for a step done ageMs milliseconds ago.
std::wstring ItemText(std::uint32_t ageMs, const std::wstring& name);
// The items of the history at the time now (ms of the steps' clock);
// false when there is nothing to undo (redo).
bool AddItems(MenuBuilder& menu, const UndoHistory& history, bool redo, std::uint32_t now);
// Undoes (redoes) the steps up to the chosen item on the edited object.
void RunChoice(EditorView& view, int chosen, bool redo);

}  // namespace history_menus
