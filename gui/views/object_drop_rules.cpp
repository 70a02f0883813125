#include "gui/views/object_drop_rules.h"

namespace {
bool IsSelfOrAncestorOf(const DatabaseObject& object, const DatabaseObject& of) {
  for (const DatabaseObject* o = &of; o != nullptr; o = o->GetParent())
    if (o == &object) return true;
  return false;
}
}  // namespace

bool CanMoveObjectsUnder(DatabaseObject& newParent, const std::vector<std::unique_ptr<SelectedObjectEntry>>& dragged) {
  DatabaseObject* project = newParent.GetProject();
  int movable = 0;
  for (const auto& entry : dragged) {
    DatabaseObject* object = entry->Get();
    if (object == nullptr) continue;
    if (object->GetProject() != project || IsSelfOrAncestorOf(*object, newParent)) return false;
    ++movable;
  }
  return movable > 0;
}
