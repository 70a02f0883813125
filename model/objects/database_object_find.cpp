// Finding objects in a tree: typed pre-order walks pruned by type masks,
// unfiltered pre-order steps and finds by id.
#include "model/objects/database_object.h"
#include "model/sequences/sequence.h"

// Gives the next node in pre-order, but enters the children of `at` only when its descendant mask
// meets `wanted`. The node returned need not match itself, so FindMatching tests each one. When
// Sound (bit value 16) is wanted, a folder whose mask is 4 is passed over whole and its next
// sibling follows.
DatabaseObject* DatabaseObject::StepPruned(const DatabaseObject* root, const DatabaseObject* at,
                                           TypeMask wanted) {
  if (at->typeMask_.Meets(wanted) && at->children_.First() != nullptr) return at->children_.First();
  for (const DatabaseObject* c = at; c != root && c != nullptr; c = c->parent_) {
    if (c->parent_ == nullptr) return nullptr;
    if (DatabaseObject* next = c->parent_->children_.Next(c)) return next;
    // The children of root are used up here; climbing further would leave the subtree.
    if (c->parent_ == root) return nullptr;
  }
  return nullptr;
}

DatabaseObject* DatabaseObject::FindMatching(const DatabaseObject* root, const DatabaseObject* from,
                                             ObjectType type, bool skipFrom) {
  const TypeMask wanted = TypeMask::Of(type);
  const DatabaseObject* c = from;
  // FindNext skips its start, which has the wanted type itself and would otherwise be returned
  // again.
  if (skipFrom) c = StepPruned(root, c, wanted);
  while (c != nullptr) {
    if (c->type_ == type) return const_cast<DatabaseObject*>(c);
    c = StepPruned(root, c, wanted);
  }
  return nullptr;
}

DatabaseObject* DatabaseObject::FindFirst(ObjectType type) const {
  DatabaseObject* first = children_.First();
  // The mask covers the descendants, so a tree without the type is rejected before any walk.
  if (first == nullptr || !typeMask_.Meets(TypeMask::Of(type))) return nullptr;
  return FindMatching(this, first, type, false);
}

// Takes the type from `current` and follows its links, so a loop that unlinks `current` must fetch
// the next object first.
DatabaseObject* DatabaseObject::FindNext(const DatabaseObject* root, const DatabaseObject* current) {
  if (current == nullptr || current == root) return nullptr;
  return FindMatching(root, current, current->type_, true);
}

DatabaseObject* DatabaseObject::DeepestLast(DatabaseObject* object) {
  while (DatabaseObject* last = object->children_.Last()) object = last;
  return object;
}

// Walks backwards from the last node in pre-order. No mask prunes this walk, so a miss visits
// every descendant.
DatabaseObject* DatabaseObject::FindLast(ObjectType type) const {
  DatabaseObject* c = children_.Last();
  if (c == nullptr) return nullptr;
  c = DeepestLast(c);
  while (c != nullptr && c->type_ != type) c = PreviousInPreOrder(this, c);
  return c;
}

DatabaseObject* DatabaseObject::NextInPreOrder(const DatabaseObject* root, const DatabaseObject* current) {
  if (DatabaseObject* first = current->children_.First()) return first;
  for (const DatabaseObject* c = current; c != root && c->parent_ != nullptr; c = c->parent_) {
    if (DatabaseObject* next = c->parent_->children_.Next(c)) return next;
    if (c->parent_ == root) break;
  }
  return nullptr;
}

// The node before is the deepest last descendant of the previous sibling, or else the parent. With
// root holding A (a1, a2) and then B, B gives a2, a1 gives A, and A gives null because root itself
// is not returned.
DatabaseObject* DatabaseObject::PreviousInPreOrder(const DatabaseObject* root, const DatabaseObject* current) {
  if (current == root || current->parent_ == nullptr) return nullptr;
  if (DatabaseObject* prev = current->parent_->children_.Previous(current)) return DeepestLast(prev);
  return current->parent_ == root ? nullptr : current->parent_;
}

DatabaseObject* DatabaseObject::FindFirstChildFolder() const {
  for (DatabaseObject* c = children_.First(); c != nullptr; c = children_.Next(c))
    if (c->type_ == ObjectType::Folder) return c;
  return nullptr;
}

DatabaseObject* DatabaseObject::FindNextSiblingOfType(const DatabaseObject* child) const {
  for (DatabaseObject* c = children_.Next(child); c != nullptr; c = children_.Next(c))
    if (c->type_ == child->type_) return c;
  return nullptr;
}

DatabaseObject* DatabaseObject::FindEnclosingDeviceDefinition() const {
  for (DatabaseObject* o = parent_; o != nullptr; o = o->parent_)
    if (o->type_ == ObjectType::DeviceDefinition) return o;
  return nullptr;
}

DatabaseObject* DatabaseObject::FindById(std::int32_t id, ObjectType type) {
  // A matching id on an object of another type ends the search with null; the descendants are not
  // tried.
  if (id_ == id) return type_ == type ? this : nullptr;
  for (DatabaseObject* o = FindFirst(type); o != nullptr; o = FindNext(this, o))
    if (o->id_ == id) return o;
  return nullptr;
}

Sequence* DatabaseObject::FindSequenceById(std::int32_t id) {
  return static_cast<Sequence*>(FindById(id, ObjectType::Sequence));
}
