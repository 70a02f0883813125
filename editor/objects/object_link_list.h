#pragma once
// The objects an object list hands to its commands, in list order: each a
// watched link (null once the object is gone) and whether the entry stands
// for the object with all its descendants or for the object alone.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/refs/object_ref.h"

class DatabaseObject;

class ObjectLinkList {
 public:
  void Add(DatabaseObject* object, bool coversSubtree);
  std::size_t Size() const noexcept { return entries_.size(); }
  bool Empty() const noexcept { return entries_.empty(); }
  DatabaseObject* At(std::size_t index) const noexcept;
  bool CoversSubtree(std::size_t index) const noexcept { return entries_[index]->coversSubtree; }

 private:
  struct Entry {
    ObjectRef object;
    bool coversSubtree = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
};
