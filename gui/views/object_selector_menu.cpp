/*
 * Turns a flat, ordered list of objects into menu items nested by their parents. A common base is
 * found first, then each object's folder path below it is compared with the stack of open
 * sub-menus, so only the levels that differ are closed or opened. A second stack counts entries
 * per level to place column breaks. Item ids come from list positions alone and are unaffected by
 * nesting.
 */
#include "gui/views/object_selector_menu.h"

#include <algorithm>

#include "gui/windows/menu_builder.h"
#include "model/objects/database_object.h"

namespace {

std::vector<DatabaseObject*> SelectorAncestorsOf(DatabaseObject* object) {
  std::vector<DatabaseObject*> chain;
  for (DatabaseObject* o = object; o != nullptr; o = o->GetParent()) chain.push_back(o);
  return chain;
}

// The deepest object that is an ancestor-or-self of both.
DatabaseObject* SelectorCommonAncestor(DatabaseObject* a, DatabaseObject* b) {
  const std::vector<DatabaseObject*> chain = SelectorAncestorsOf(b);
  // Climbing from a upwards makes the first hit the deepest shared object.
  for (DatabaseObject* o = a; o != nullptr; o = o->GetParent())
    if (std::find(chain.begin(), chain.end(), o) != chain.end()) return o;
  return nullptr;
}

// The folders from below base down to the object's parent, the nearest
// `limit` of them.
std::vector<DatabaseObject*> SelectorFolderPath(DatabaseObject* object, DatabaseObject* base, int limit) {
  std::vector<DatabaseObject*> path;
  for (DatabaseObject* o = object->GetParent(); o != nullptr && o != base; o = o->GetParent()) path.push_back(o);
  // The path is still nearest first here, so cutting its tail drops the outermost folders: of 33
  // folders with a limit of 31, the top two go. Reversing before the cut would drop the nearest
  // ones.
  if (path.size() > static_cast<std::size_t>(limit)) path.resize(static_cast<std::size_t>(limit));
  std::reverse(path.begin(), path.end());
  return path;
}

// Counts one more entry in a column; a full column makes the entry start
// the next one.
void CountColumnEntry(MenuBuilder& menu, int& count, int limit) {
  if (count >= limit) {
    menu.columnBreakPending = true;
    count = 1;
  } else {
    ++count;
  }
}

}  // namespace

void ObjectSelectorMenu::AddObjectItems(MenuBuilder& menu, int firstId, const LockToken&, DatabaseObject* root,
                                        const std::vector<DatabaseObject*>& objects, std::size_t start,
                                        const DisplayName& displayName) {
  const std::size_t count = objects.size();
  DatabaseObject* base = root;
  // Comparing just the first and last object is enough because the list is in project order. A
  // single object uses its own parent as base, so it gets no sub-menu.
  if (start < count)
    base = count - start > 1 ? SelectorCommonAncestor(objects[start]->GetParent(), objects.back()->GetParent())
                             : objects[start]->GetParent();
  // Objects before start count too: 3 before and 46 after make 49, so columns hold 32.
  const int limit = count <= static_cast<std::size_t>(kLongColumn) ? kLongColumn : kShortColumn;

  std::vector<DatabaseObject*> open;
  // Entries in the current column of the top level and of each open level.
  std::vector<int> counts{start > 0 ? limit : 0};
  for (std::size_t i = start; i < count; ++i) {
    DatabaseObject* object = objects[i];
    const std::vector<DatabaseObject*> path = SelectorFolderPath(object, base, kMaxFolderLevels);
    std::size_t shared = 0;
    while (shared < open.size() && shared < path.size() && open[shared] == path[shared]) ++shared;
    // counts keeps one element more than open, the extra one being the top level, so both must be
    // popped together.
    while (open.size() > shared) {
      menu.EndSubMenu();
      open.pop_back();
      counts.pop_back();
    }
    for (std::size_t level = shared; level < path.size(); ++level) {
      // A sub-menu takes up one entry in the level that contains it, so it is counted before its
      // own counter is pushed.
      CountColumnEntry(menu, counts.back(), limit);
      menu.BeginSubMenuText(DoubleAmpersands(path[level]->GetName()));
      open.push_back(path[level]);
      counts.push_back(0);
    }
    CountColumnEntry(menu, counts.back(), limit);
    menu.AddItemLiteral(firstId + static_cast<int>(i), displayName ? displayName(*object) : object->GetName());
  }
  // Sub-menus left open by the last object must be ended, or items the caller adds next would land
  // inside them.
  while (!open.empty()) {
    menu.EndSubMenu();
    open.pop_back();
  }
}
