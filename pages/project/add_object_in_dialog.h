#pragma once
// The way the project page's panels add a new folder, arrangement or sound:
// the object is made under the exclusive lock but kept out of the tree,
// named in its property dialog without the lock held, and attached only
// when the dialog was accepted and the project is still there; otherwise
// it is destroyed again.

#include <functional>

#include "core/project_lock.h"
#include "editor/objects/object_commands.h"

class DatabaseObject;

struct NewObjectRoad {
  // The project under the lock; none stops the road.
  std::function<DatabaseObject*(LockToken& token)> findProject;
  // The new object, not yet in the tree.
  std::function<DatabaseObject*(LockToken& token)> make;
  // Where it goes in the project (its last child).
  std::function<DatabaseObject*(LockToken& token, DatabaseObject& project)> parentOf;
  // After it was attached, under the exclusive lock.
  std::function<void(LockToken& token, DatabaseObject& added)> added;
};

// The object added, none when nothing was.
DatabaseObject* AddObjectInDialog(const NewObjectRoad& road, const ObjectPropertiesEditor& edit);
