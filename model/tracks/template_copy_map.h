#pragma once
// The objects a track template copies from its project: each source object
// with its copy, in the order they were copied (the order in which the
// copies are attached). Copies are owned here until they are attached.

#include <unordered_map>
#include <utility>
#include <vector>

#include "core/project_lock.h"

class DatabaseObject;

class TemplateCopyMap {
 public:
  TemplateCopyMap();
  ~TemplateCopyMap();
  TemplateCopyMap(const TemplateCopyMap&) = delete;
  TemplateCopyMap& operator=(const TemplateCopyMap&) = delete;

  DatabaseObject* CopyOf(const DatabaseObject* source) const;
  bool Contains(const DatabaseObject* source) const { return CopyOf(source) != nullptr; }
  // Takes over the copy.
  void Add(const DatabaseObject* source, DatabaseObject* copy);
  // Pairs in insertion order.
  const std::vector<std::pair<const DatabaseObject*, DatabaseObject*>>& Pairs() const noexcept { return order_; }
  // Attaches every copy at the end of its source parent's copy, or of the
  // root when the parent was not copied; the map owns nothing afterwards.
  void AttachCopies(LockToken& token, DatabaseObject& root);

 private:
  std::unordered_map<const DatabaseObject*, DatabaseObject*> copies_;
  std::vector<std::pair<const DatabaseObject*, DatabaseObject*>> order_;
  bool attached_ = false;
};

// Copies the object and each of its ancestors that is not copied yet, up to
// the project; a copied device definition brings its whole subtree.
void CopyWithAncestors(LockToken& token, const DatabaseObject* object, TemplateCopyMap& map);
