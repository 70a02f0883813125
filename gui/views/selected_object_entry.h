#pragma once
// One entry of a list of selected or dragged objects: a watched reference
// (empty once the object is destroyed) and whether the object's children
// come with it.

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"
#include "model/objects/database_object.h"

struct SelectedObjectTag {};

struct SelectedObjectEntry : ListNode<SelectedObjectTag> {
  ObjectRef object;
  bool withChildren = true;

  DatabaseObject* Get() const { return static_cast<DatabaseObject*>(object.Get()); }
};
