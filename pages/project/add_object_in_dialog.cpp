/*
 * Runs the new-object sequence as two exclusively locked stages with the dialog between them. The
 * two ObjectRefs carry the project and the object across the unlocked gap, and both are read again
 * afterwards because either may be gone by then.
 */
#include "pages/project/add_object_in_dialog.h"

#include "core/refs/object_ref.h"
#include "model/objects/database_object.h"

DatabaseObject* AddObjectInDialog(const NewObjectRoad& road, const ObjectPropertiesEditor& edit) {
  ObjectRef project;
  ObjectRef object;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* root = road.findProject(hold);
    if (root == nullptr) return nullptr;
    project.Set(root);
    object.Set(road.make(hold));
  }
  // An empty edit function counts as a refusal, so the object is discarded.
  const bool accepted = edit && edit(project, object);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* made = static_cast<DatabaseObject*>(object.Get());
  auto* root = static_cast<DatabaseObject*>(project.Get());
  if (made == nullptr) return nullptr;
  if (!accepted || root == nullptr) {
    DiscardObject(hold, made, root);
    return nullptr;
  }
  made->AttachChild(hold, *road.parentOf(hold, *root), nullptr);
  if (road.added) road.added(hold, *made);
  project.Reset();
  object.Reset();
  return made;
}
