#include "pages/project/device_map_list.h"

#include "pages/project/device_commands.h"
#include "pages/project/page_context_menu.h"

using namespace device_command;
using namespace panel_key;

DeviceMapList::DeviceMapList() : ProjectPanelList(kTypeMask) {}

bool DeviceMapList::IncludeObject(const LockToken&, DatabaseObject* object) {
  const TypeMask t = object->GetTypeMaskWithSelf();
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
  if ((keyFlags & (kRepeat | kRelease)) != 0) return ObjectListView::OnKey(virtualKey, keyFlags);
  const int modifiers = keyFlags & (kShift | kCtrl | kAlt);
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

bool DeviceMapList::ShowContextMenu(Point point) {
  SelectedObjectList selection;
  DeviceSelectionFacts facts;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    GetSelectedObjects(hold, selection, false);
    for (const auto& entry : selection)
      if (const DatabaseObject* object = entry->Get()) {
        ++facts.count;
        if (object->GetType() == ObjectType::DeviceMap && object->IsMissing()) ++facts.missingPlugins;
      }
  }
  if (facts.count == 0) return true;
  const int chosen = ShowPageMenuAt(*this, point, [&facts](MenuBuilder& menu) { BuildDeviceContextMenu(menu, facts); });
  if (chosen != 0 && !ExecuteCommand(chosen, &selection)) RouteCommand(chosen);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  selection.clear();
  return true;
}

bool DeviceMapList::ExecuteCommand(int commandId, const SelectedObjectList* selection) {
  return ExecuteObjectCommand(commandId, selection);
}
