/*
 * Maps file indexes to objects and back. NumberFileIndexes fills the table for writing, after
 * which IndexOf turns references into indexes; reading uses Enter and Find. Index 0 stands for no
 * object throughout, and the table does not own what it points to.
 */
#include "storage/projectfile/object_table.h"

void ObjectTable::Reset(std::size_t count) { objects_.assign(count + 1, nullptr); }

void ObjectTable::Clear() {
  objects_.clear();
  objects_.shrink_to_fit();
}

void ObjectTable::Enter(std::size_t index, DatabaseObject* object) {
  // Index 0 and indexes past the end are ignored, so entry 0 stays empty.
  if (index > 0 && index < objects_.size()) objects_[index] = object;
}

DatabaseObject* ObjectTable::Find(std::uint64_t index) const noexcept {
  // Compared at 64 bits before the cast, so a huge index cannot wrap to a valid one.
  return index < objects_.size() ? objects_[static_cast<std::size_t>(index)] : nullptr;
}

DatabaseObject* ObjectTable::Find(std::uint64_t index, TypeMask types) const noexcept {
  DatabaseObject* object = Find(index);
  return object != nullptr && TypeMask::Of(object->GetType()).Meets(types) ? object : nullptr;
}

std::uint32_t ObjectTable::IndexOf(const DatabaseObject* object) const noexcept {
  if (object == nullptr) return 0;
  const auto index = static_cast<std::uint32_t>(object->fileIndex);
  // Looking the index up again exposes a number left from another table: it gives 0 unless that
  // entry holds this very object.
  return Find(index) == object ? index : 0;
}

namespace {

void ZeroIndexes(DatabaseObject& top) {
  for (DatabaseObject* o = &top; o != nullptr; o = DatabaseObject::NextInPreOrder(&top, o)) o->fileIndex = 0;
}

}  // namespace

void NumberFileIndexes(DatabaseObject& root, ObjectTable& table) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* top = &root;
  while (top->GetParent() != nullptr) top = top->GetParent();
  // Must come before the numbering, as it clears root's subtree too. When root is the top, the
  // loop below renumbers everything anyway.
  if (top != &root) ZeroIndexes(*top);
  table.Reset(static_cast<std::size_t>(root.GetDescendantCount()) + 1);
  std::int32_t next = 1;
  for (DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o)) {
    o->fileIndex = next;
    table.Enter(static_cast<std::size_t>(next), o);
    ++next;
  }
}
