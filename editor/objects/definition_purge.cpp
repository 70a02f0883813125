/*
 * Works out which device definitions a delete leaves without a mapping, names them in the
 * confirmation and removes them afterwards. DefinitionsToPurge serves both ends: given the
 * selection it predicts the outcome, and given an empty one after the delete it reports the
 * present state. The prediction runs under a shared lock and the purge under an exclusive one,
 * with the question and the delete in between, so the purge decides afresh instead of using the
 * names shown.
 */
#include "editor/objects/definition_purge.h"

#include <unordered_set>

#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"

namespace {

constexpr wchar_t kDefinitionGoes[] = L"The device definition no other mapping uses is deleted too: ";
constexpr wchar_t kDefinitionsGo[] = L"The device definitions no other mapping uses are deleted too: ";

using ObjectSet = std::unordered_set<const DatabaseObject*>;

// An object goes with the selection when it is an entry, or lies below an
// entry taken with its children.
bool GoesWithSelection(const DatabaseObject* object, const ObjectSet& entries, const ObjectSet& withChildren) {
  if (entries.contains(object)) return true;
  // Only entries taken with their children reach down: a mapping below a folder selected without
  // its children still counts as staying.
  for (const DatabaseObject* o = object->GetParent(); o != nullptr; o = o->GetParent())
    if (withChildren.contains(o)) return true;
  return false;
}

}  // namespace

std::vector<DatabaseObject*> DefinitionsToPurge(const LockToken&, DatabaseObject& project,
                                                const SelectedObjectList& selection) {
  ObjectSet entries;
  ObjectSet withChildren;
  for (const auto& entry : selection)
    if (const DatabaseObject* o = entry->Get()) {
      entries.insert(o);
      if (entry->withChildren) withChildren.insert(o);
    }
  // Holds the definitions of the mappings that stay. If two mappings share a definition, selecting
  // one keeps it in this set, while selecting both leaves it out and so open to purging.
  ObjectSet used;
  for (DatabaseObject* m = project.FindFirst(ObjectType::DeviceMap); m != nullptr;
       m = DatabaseObject::FindNext(&project, m))
    if (!GoesWithSelection(m, entries, withChildren))
      if (const DatabaseObject* d = static_cast<DeviceMap*>(m)->GetDeviceDefinition()) used.insert(d);
  std::vector<DatabaseObject*> purged;
  for (DatabaseObject* d = project.FindFirst(ObjectType::DeviceDefinition); d != nullptr;
       d = DatabaseObject::FindNext(&project, d))
    if (!used.contains(d) && !d->GetTypeMask().Meets(TypeMask::Of(ObjectType::Preset)) &&
        !GoesWithSelection(d, entries, withChildren))
      purged.push_back(d);
  return purged;
}

void PurgeUnusedDeviceDefinitions(LockToken& token, DatabaseObject& project) {
  // The list is complete before the first delete, so no tree walk runs while objects vanish. With
  // the empty selection, definitions that were unused even before the delete go too.
  for (DatabaseObject* d : DefinitionsToPurge(token, project, {})) d->Delete(token);
}

std::wstring NameDefinitionsInQuestion(std::wstring text, const std::vector<std::wstring>& names) {
  if (names.empty()) return text;
  text += L"\n\n";
  text += names.size() == 1 ? kDefinitionGoes : kDefinitionsGo;
  // Two names A and B end the text with 'A', 'B' and a full stop.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += L", ";
    text += L"'" + names[i] + L"'";
  }
  text += L".";
  return text;
}

bool DeleteObjectsAndUnusedDefinitions(const SelectedObjectList& selection, const ObjectRef& project,
                                       const ObjectQuestion& ask) {
  // Names are kept as strings because object pointers could not be relied on once the shared lock
  // is released.
  std::vector<std::wstring> names;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (auto* root = static_cast<DatabaseObject*>(project.Get()))
      for (const DatabaseObject* d : DefinitionsToPurge(hold, *root, selection)) names.push_back(d->GetName());
  }
  // Without an ask function the answer is No. The lambda captures by reference, so it may be used
  // only during this call.
  const ObjectQuestion naming = [&](const std::wstring& caption, const std::wstring& text) {
    return ask && ask(caption, NameDefinitionsInQuestion(text, names));
  };
  if (!DeleteObjects(selection, naming)) return false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // The project is looked up again, as it may have gone while the question was open.
  if (auto* root = static_cast<DatabaseObject*>(project.Get())) PurgeUnusedDeviceDefinitions(hold, *root);
  return true;
}
