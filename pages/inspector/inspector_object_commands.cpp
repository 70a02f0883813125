// The object-list commands of the inspector's panels: a new instance of a
// device, the property dialog and deleting plug-in state presets.

#include "core/refs/object_ref.h"
#include "editor/objects/object_commands.h"
#include "model/copying/duplicate_device_mappings.h"
#include "model/devices/instance_state_store.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"
#include "pages/inspector/inspector_object_panel.h"
#include "pages/inspector/track_inspector.h"
#include "pages/project/device_commands.h"

namespace {

bool IsStatePreset(const DatabaseObject& object) {
  if (object.GetType() != ObjectType::Preset) return false;
  const std::int32_t kind = static_cast<const Preset&>(object).GetKind();
  return kind == preset_kind::kPluginState || kind == preset_kind::kPluginBankState;
}

// The first mapping of what a new instance made: the mapping itself or the
// first one in its new folder.
DatabaseObject* FirstMapping(DatabaseObject* made) {
  if (made == nullptr || made->GetType() == ObjectType::DeviceMap) return made;
  DatabaseObject* map = made->FindFirst(ObjectType::DeviceMap);
  return map != nullptr ? map : made;
}

}  // namespace

void InspectorObjectPanel::NewInstanceOfSelection() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* object = list_.CurrentObject();
  if (GetTrack() == nullptr || object == nullptr || !CanMakeNewInstance(*object)) return;
  DatabaseObject* made = DuplicateDeviceMappings(token, object);
  if (made == nullptr) return;
  // The list's root narrows anew: the new instance may lie beside a root
  // that held the only instance.
  SetTrack(token, GetTrack(), Assigned());
  list_.RefreshRows();
  list_.SelectObject(FirstMapping(made));
}

void InspectorObjectPanel::EditSelectionProperties() {
  const TrackInspector* inspector = Inspector();
  if (inspector == nullptr || !inspector->Services().editProperties) return;
  ObjectRef project;
  ObjectRef target;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* object = list_.CurrentObject();
    if (GetTrack() == nullptr || object == nullptr) return;
    // The dialog shows the preset as the plug-in plays it now.
    if (object->GetType() == ObjectType::Preset)
      if (const Track* deviceTrack = GetTrack()->FindDeviceTrack())
        StoreInstanceState(token, const_cast<Track&>(*deviceTrack));
    project.Set(object->GetProject());
    target.Set(object);
  }
  inspector->Services().editProperties(project, target);
}

void InspectorObjectPanel::DeleteSelectedPresets() {
  const TrackInspector* inspector = Inspector();
  if (Kind() != InspectorPanelKind::kPreset || inspector == nullptr) return;
  SelectedObjectList selection;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const DatabaseObject* object = list_.CurrentObject();
    if (GetTrack() == nullptr || object == nullptr || !IsStatePreset(*object)) return;
    list_.GetSelectedObjects(token, selection, false);
  }
  DeleteObjects(selection, inspector->Services().askDelete);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  selection.clear();
}
