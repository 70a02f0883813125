#pragma once
// Menus that list project objects for one track's assignments: each object
// one command item (the i-th object of the list gets first id + i), objects
// in folders grouped into sub-menus named after the folders, long lists
// split into columns.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/project_lock.h"

class DatabaseObject;
class MenuBuilder;

class ObjectSelectorMenu {
 public:
  static constexpr int kMaxFolderLevels = 31;
  static constexpr int kLongColumn = 48;
  static constexpr int kShortColumn = 32;

  // The text of an object's item; by default its name. The application
  // gives the program name of a plug-in preset and the controller name of
  // a ReWire parameter.
  using DisplayName = std::function<std::wstring(const DatabaseObject&)>;

  // Appends objects[start..] (in project order) as items. The sub-menus are
  // the folders between the deepest folder that holds all of them and each
  // object, at most 31 levels; columns hold 48 items when there are at most
  // 48 objects in all, else 32. A start above 0 begins a new column.
  static void AddObjectItems(MenuBuilder& menu, int firstId, const LockToken& token, DatabaseObject* root,
                             const std::vector<DatabaseObject*>& objects, std::size_t start,
                             const DisplayName& displayName = {});
};
