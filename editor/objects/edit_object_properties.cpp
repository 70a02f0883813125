/*
 * Runs an object's properties dialog and then offers to carry a changed name over to its child
 * mappings. Dialog and question both run without the lock, so the object is looked up through its
 * reference again after each, and only the name strings are kept across the gaps. Once the dialog
 * was confirmed the result stays true, whatever becomes of the renaming.
 */
#include "editor/objects/edit_object_properties.h"

#include <fmt/xchar.h>

#include <string>
#include <vector>

#include "core/refs/object_ref.h"
#include "model/objects/database_object.h"

namespace {

bool StartsWith(const std::wstring& name, const std::wstring& prefix) {
  return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

// Looks at direct children only. The rename loop below repeats this test, and the two must agree
// or the question would give a wrong number.
int CountNamedMappings(const DatabaseObject& object, const std::wstring& oldName) {
  int count = 0;
  for (DatabaseObject* c = object.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::DeviceMap && StartsWith(c->GetName(), oldName)) ++count;
  return count;
}

}  // namespace

bool EditObjectProperties(const ObjectRef& ref, const PropertiesDialogRun& runDialog, const ObjectQuestion& ask) {
  std::wstring oldName;
  DatabaseObject* object = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    object = static_cast<DatabaseObject*>(ref.Get());
    if (object == nullptr) return false;
    oldName = object->GetName();
  }
  // A missing dialog function counts as a cancel.
  if (!runDialog || !runDialog(*object)) return false;
  std::wstring newName;
  int count = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    object = static_cast<DatabaseObject*>(ref.Get());
    if (object == nullptr) return true;
    newName = object->GetName();
    if (newName != oldName) count = CountNamedMappings(*object, oldName);
  }
  if (count == 0 || !ask) return true;
  const std::wstring text =
      count == 1 ? std::wstring(L"Do you want to rename the device mapping that shares the name of the folder?")
                 : fmt::format(L"Do you want to rename the {} device mappings that share the name of the folder?", count);
  if (!ask(L"Rename Child Device Mappings", text)) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  object = static_cast<DatabaseObject*>(ref.Get());
  if (object == nullptr) return true;
  // Only the leading part is replaced: when "Synth" becomes "Bass", the child "Synth Lead" becomes
  // "Bass Lead". The children are tested again because they may have changed during the question.
  for (DatabaseObject* c = object->GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::DeviceMap && StartsWith(c->GetName(), oldName))
      c->SetName(token, newName + c->GetName().substr(oldName.size()));
  return true;
}
