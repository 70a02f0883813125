/*
 * Keeps links in the order of adding. Entries are heap-allocated, so an ObjectRef keeps its
 * address when the vector grows; At needs an index below Size.
 */
#include "editor/objects/object_link_list.h"

#include "model/objects/database_object.h"

void ObjectLinkList::Add(DatabaseObject* object, bool coversSubtree) {
  auto entry = std::make_unique<Entry>();
  entry->object.Set(object);
  entry->coversSubtree = coversSubtree;
  entries_.push_back(std::move(entry));
}

DatabaseObject* ObjectLinkList::At(std::size_t index) const noexcept {
  return static_cast<DatabaseObject*>(entries_[index]->object.Get());
}
