/*
 * Turns double clicks, keys and context menu choices in the device list into changes of the
 * project's device tree. Keys and menu meet in ExecuteCommand, which runs the copy, instance and
 * search commands itself and leaves other ids to the object commands. Locking shapes most methods:
 * the tree is read or changed under a ProjectLockGuard, while menus and dialogs run after that
 * guard's block has ended.
 */
#include "pages/project/device_map_list.h"

#include "editor/objects/definition_purge.h"
#include "editor/objects/object_commands.h"
#include "model/copying/duplicate_device_mappings.h"
#include "model/devices/device_map.h"
#include <vector>

#include "pages/project/device_commands.h"
#include "pages/project/device_map_copies.h"
#include "pages/project/object_list_services.h"
#include "pages/project/page_context_menu.h"

DeviceMapList::DeviceMapList() : ProjectPanelList(kTypeMask) {}

bool DeviceMapList::IncludeObject(const LockToken&, DatabaseObject* object) {
  const TypeMask t = object->GetTypeMaskWithSelf();
  // The mask covers the object and what lies below it. A folder with a mapping inside passes the
  // first test, an empty folder the second, and a folder holding only some other type fails both.
  return t.Meets(TypeMask::Of(ObjectType::DeviceMap)) || t == TypeMask::Of(ObjectType::Folder);
}

bool DeviceMapList::OnRowDoubleClick(ObjectRef& object, std::int32_t) {
  DatabaseObject* target = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    target = static_cast<DatabaseObject*>(object.Get());
  }
  EditProperties(target);
  return true;
}

bool DeviceMapList::OnKey(int virtualKey, int keyFlags) {
  using namespace panel_key;
  using namespace device_command;
  // Repeats and releases go to the base class, so holding Delete down runs the deletion once.
  if ((keyFlags & (kRepeat | kRelease)) != 0) return ObjectListView::OnKey(virtualKey, keyFlags);
  const int modifiers = keyFlags & (kShift | kCtrl | kAlt);
  // Modifiers are not tested here, so Return works with Shift or Ctrl as well. The keypad's Enter
  // falls through to the base class.
  if (virtualKey == kReturnKey && (keyFlags & kKeypad) == 0) return ExecuteCommand(kProperties, nullptr);
  if (virtualKey == kDeleteKey && modifiers == 0) {
    DeleteSelectedRows();
    return true;
  }
  if (virtualKey == kNKey && modifiers == kAlt) return ExecuteCommand(kStickieNote, nullptr);
  return ObjectListView::OnKey(virtualKey, keyFlags);
}

void DeviceMapList::OnSubjectDestroyed() {
  ProjectPanelList::OnSubjectDestroyed();
  subjectLost.Post();
}

void DeviceMapList::DeleteSelection(const SelectedObjectList& selection) {
  const ObjectListServices* services = Services();
  if (services == nullptr) return;
  ObjectRef project;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    project.Set(SubjectProject());
  }
  // Called without a guard held here, since it asks the user a question; the project is therefore
  // passed as a reference object, not as a bare pointer.
  DeleteObjectsAndUnusedDefinitions(selection, project, services->askDelete);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // Locals are destroyed in reverse order, so the guard would be gone before the reference's
  // destructor runs. Emptying it here does that work under the lock.
  project.Reset();
}

bool DeviceMapList::ShowContextMenu(Point point) {
  SelectedObjectList selection;
  DeviceSelectionFacts facts;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    GetSelectedObjects(hold, selection, false);
    for (const auto& entry : selection)
      if (const DatabaseObject* object = entry->Get()) CountDeviceSelection(facts, *object);
  }
  // With nothing selected no menu opens, yet the click counts as handled.
  if (facts.count == 0) return true;
  const int chosen = ShowPageMenuAt(*this, point, [&facts](MenuBuilder& menu) { BuildDeviceContextMenu(menu, facts); });
  // Zero means the menu closed without a choice. An id that ExecuteCommand does not take is routed
  // onwards.
  if (chosen != 0 && !ExecuteCommand(chosen, &selection)) RouteCommand(chosen);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // Emptied under the guard, because the list itself outlives it.
  selection.clear();
  return true;
}

// True means the id belongs here, not that something changed: New Instance without a focus object
// also returns true and so is not routed on.
bool DeviceMapList::ExecuteCommand(int commandId, const SelectedObjectList* selection) {
  using namespace device_command;
  switch (commandId) {
    case kNewCopy:
      NewCopyOfFocusMapping();
      return true;
    case kNewInstance:
      AddForFocusObject([](LockToken& token, DatabaseObject&, DatabaseObject& focus) {
        return DuplicateDeviceMappings(token, &focus);
      });
      return true;
    case kNewMultitimbral:
      AddForFocusObject(&AddMultitimbralInstance);
      return true;
    case kNewMultichannelInsert:
      // The return type is spelled out because the maker returns a DeviceMap pointer, and the
      // lambda must match the function pointer AddForFocusObject takes.
      AddForFocusObject([](LockToken& token, DatabaseObject& project, DatabaseObject& focus) -> DatabaseObject* {
        return AddMultichannelInsertMapping(token, project, focus);
      });
      return true;
    case kSearchMissingPluginsInFolder:
      if (selection != nullptr) SearchMissingPlugins(*selection);
      return true;
    default:
      return ExecuteObjectCommand(commandId, selection);
  }
}

// One exclusive guard covers everything from reading the focus to selecting the result, so the
// focus object cannot change in between. The maker is a plain function pointer, which rules out
// lambdas with captures. A null result leaves rows and selection as they were.
void DeviceMapList::AddForFocusObject(DatabaseObject* (*add)(LockToken&, DatabaseObject&, DatabaseObject&)) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* project = SubjectProject();
  DatabaseObject* focus = FocusObject();
  if (project == nullptr || focus == nullptr) return;
  if (DatabaseObject* made = add(hold, *project, *focus)) {
    RefreshRows();
    SelectObject(made);
  }
}

void DeviceMapList::SearchMissingPlugins(const SelectedObjectList& selection) {
  const ObjectListServices* services = Services();
  if (services == nullptr || !services->browseFolder) return;
  const std::wstring start = services->pluginBrowsePath ? services->pluginBrowsePath() : std::wstring();
  const std::wstring folder = services->browseFolder(L"VST Plugin Search Folder", start);
  // An empty folder name ends the command before anything is collected.
  if (folder.empty() || !services->searchMissingPlugins) return;
  std::vector<DatabaseObject*> objects;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    for (const auto& entry : selection)
      if (DatabaseObject* o = entry->Get()) objects.push_back(o);
  }
  services->searchMissingPlugins(objects, folder);
}

// Runs in three stages: copy the mapping under the exclusive lock without attaching it, let the
// user edit the copy with the lock released, then lock again to attach or discard it.
void DeviceMapList::NewCopyOfFocusMapping() {
  const ObjectListServices* services = Services();
  if (services == nullptr || !services->editProperties) return;
  ObjectRef project, source, copy;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* focus = FocusObject();
    if (focus == nullptr || focus->GetType() != ObjectType::DeviceMap) return;
    auto* made = new DeviceMap(static_cast<const DeviceMap&>(*focus));
    made->SetName(hold, focus->GetName() + L" Copy");
    project.Set(SubjectProject());
    source.Set(focus);
    copy.Set(made);
  }
  const bool accepted = services->editProperties(project, copy);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // Everything is fetched again from the references, since the tree may have changed while the
  // dialog was open.
  auto* made = static_cast<DatabaseObject*>(copy.Get());
  auto* mapping = static_cast<DatabaseObject*>(source.Get());
  auto* root = static_cast<DatabaseObject*>(project.Get());
  if (made == nullptr) return;
  // If the source has gone or lost its parent, the copy has no place to go and is discarded as on
  // Cancel.
  if (!accepted || mapping == nullptr || mapping->GetParent() == nullptr) {
    DiscardObject(hold, made, root);
    return;
  }
  made->AttachChild(hold, *mapping->GetParent(), mapping->NextSibling());
  SelectObject(made);
}
