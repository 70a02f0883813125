#pragma once
// The file indexes of one project file: index -> object, entry 0 always
// empty. Reading fills it from the tree chunk; writing numbers the written
// subtree and uses it to tell which references lie inside it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "model/objects/database_object.h"

class ObjectTable {
 public:
  // count entries after entry 0, all empty.
  void Reset(std::size_t count);
  void Clear();
  // The number of entries, entry 0 included.
  std::size_t Count() const noexcept { return objects_.size(); }
  void Enter(std::size_t index, DatabaseObject* object);

  // The object at index, or null when the index is out of range, the entry
  // is empty or the object's type is not among types.
  DatabaseObject* Find(std::uint64_t index) const noexcept;
  DatabaseObject* Find(std::uint64_t index, TypeMask types) const noexcept;
  template <class T>
  T* FindAs(std::uint64_t index, ObjectType type) const noexcept {
    return static_cast<T*>(Find(index, TypeMask::Of(type)));
  }

  // The file index of a referenced object: 0 for none and for objects that
  // are not entered here (outside the written subtree).
  std::uint32_t IndexOf(const DatabaseObject* object) const noexcept;

 private:
  std::vector<DatabaseObject*> objects_;
};

// Gives the subtree of root the file indexes 1, 2, ... in pre-order and
// every other object of root's whole tree 0, under the exclusive project
// lock (re-entrant for a caller that holds it). The table receives the
// numbered objects.
void NumberFileIndexes(DatabaseObject& root, ObjectTable& table);

// The sequence-class types: Sequence, Arrangement, Sound.
inline constexpr TypeMask kSequenceTypes =
    TypeMask::Of(ObjectType::Sequence) | TypeMask::Of(ObjectType::Arrangement) | TypeMask::Of(ObjectType::Sound);
