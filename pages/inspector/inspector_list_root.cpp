/*
 * Finds where a panel's list begins, in two stages. PanelListRoot picks the starting object from
 * the track and its mappings, using ParameterRootsOf and StartsWithDeviceParameters to choose
 * between device and mixer. FindListRoot then walks down from a given root as long as there is
 * only one way to go, with IsListedInPanel judging the branches.
 */
#include "pages/inspector/inspector_list_root.h"

#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"

namespace {

const DeviceMap* AsMap(const DatabaseObject* object) {
  return object != nullptr && object->GetType() == ObjectType::DeviceMap ? static_cast<const DeviceMap*>(object)
                                                                         : nullptr;
}

bool IsInputMap(const DeviceMap& map) { return map.IsMidiInputMap() || map.IsAudioInputMap(); }

bool MapFits(InspectorPanelKind kind, const DeviceMap& map) {
  return kind == InspectorPanelKind::kInput ? IsInputMap(map) : !IsInputMap(map);
}

bool IsLocalBankWithPresets(const DatabaseObject& object) {
  return object.GetType() == ObjectType::Preset &&
         static_cast<const Preset&>(object).GetKind() == preset_kind::kLocalBank &&
         object.GetTypeMask().Meets(TypeMask::Of(ObjectType::Preset));
}

// The definition of the mapping of the farthest track up the parent chain
// whose mapping plays through an audio interface: the mixer's parameters.
DatabaseObject* MixerDefinition(const Track& track) {
  // Each match overwrites the one before, so the track nearest the top wins. Mappings without a
  // definition are passed over and do not clear an earlier find.
  DatabaseObject* found = nullptr;
  for (const Track* t = &track; t != nullptr; t = t->GetParent())
    if (const DeviceMap* map = AsMap(t->GetDeviceMap()); map != nullptr && map->GetKind() == DeviceMapKind::Interface &&
                                                         map->GetDeviceDefinition() != nullptr)
      found = map->GetDeviceDefinition();
  return found;
}

// An object counts as inside itself.
bool Inside(const DatabaseObject* object, const DatabaseObject* ancestor) {
  for (const DatabaseObject* o = object; o != nullptr; o = o->GetParent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

ObjectType ListedTypeOf(InspectorPanelKind kind) noexcept {
  switch (kind) {
    case InspectorPanelKind::kPreset: return ObjectType::Preset;
    case InspectorPanelKind::kParameter: return ObjectType::Parameter;
    default: return ObjectType::DeviceMap;
  }
}

bool IsListedInPanel(InspectorPanelKind kind, const DatabaseObject& object) {
  if (kind == InspectorPanelKind::kPreset || kind == InspectorPanelKind::kParameter) return true;
  if (const DeviceMap* map = AsMap(&object)) return MapFits(kind, *map);
  // Any object that is not a mapping shows only if a fitting mapping lies below it: a folder with
  // nothing but input maps stays out of the Device list.
  for (const DatabaseObject* o = object.FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(&object, o))
    if (MapFits(kind, *static_cast<const DeviceMap*>(o))) return true;
  return false;
}

DatabaseObject* PanelListRoot(InspectorPanelKind kind, const Track* track, const DatabaseObject* assigned) {
  if (track == nullptr) return nullptr;
  if (kind == InspectorPanelKind::kDevice || kind == InspectorPanelKind::kInput) {
    Arrangement* arrangement = track->GetArrangement();
    return arrangement != nullptr ? arrangement->GetProject() : nullptr;
  }
  if (kind == InspectorPanelKind::kPreset) {
    const DeviceMap* map = AsMap(track->FindDeviceMap());
    return map != nullptr && (map->HasMidiOutput() || map->IsPluginOrReWire()) ? map->GetDeviceDefinition() : nullptr;
  }
  // Parameters: the device's own while the assigned one lies in it (or,
  // with none assigned, while it has any), else the mixer's.
  const ParameterRoots roots = ParameterRootsOf(*track);
  // Without a mixer the device's definition is returned even if it holds no parameters, and it may
  // be null.
  if (StartsWithDeviceParameters(roots, assigned) || roots.mixer == nullptr) return roots.device;
  return roots.mixer;
}

ParameterRoots ParameterRootsOf(const Track& track) {
  ParameterRoots roots;
  if (const DeviceMap* map = AsMap(track.FindDeviceMap())) {
    roots.device = map->GetDeviceDefinition();
    roots.pluginDevice = map->IsPluginOrReWire();
  }
  roots.mixer = MixerDefinition(track);
  return roots;
}

bool StartsWithDeviceParameters(const ParameterRoots& roots, const DatabaseObject* assigned) {
  const DatabaseObject* device = roots.device;
  // When device and mixer are the same definition the answer is no, and PanelListRoot then returns
  // that same object as the mixer's.
  if (device == nullptr || device == roots.mixer) return false;
  return assigned != nullptr ? Inside(assigned, device) : device->GetTypeMask().Meets(TypeMask::Of(ObjectType::Parameter));
}

// A null root gives null, and a root that already has the listed type comes back unchanged.
DatabaseObject* FindListRoot(DatabaseObject* root, InspectorPanelKind kind) {
  const ObjectType listed = ListedTypeOf(kind);
  const TypeMask wanted = TypeMask::Of(listed);
  DatabaseObject* current = root;
  while (current != nullptr && current->GetType() != listed) {
    // The bank is itself of the listed type, so the loop ends right after this step and the list
    // starts with the bank's contents.
    if (kind == InspectorPanelKind::kPreset && current->GetChildCount() == 1 &&
        IsLocalBankWithPresets(*current->GetFirstChild())) {
      current = current->GetFirstChild();
      continue;
    }
    DatabaseObject* holder = nullptr;
    int holders = 0;
    bool listedChild = false;
    for (DatabaseObject* child = current->GetFirstChild(); child != nullptr; child = child->NextSibling()) {
      // This looks at the type alone, so an input map directly below also stops the descent of a
      // Device list.
      if (child->GetType() == listed) listedChild = true;
      if (child->GetTypeMaskWithSelf().Meets(wanted) && IsListedInPanel(kind, *child)) {
        holder = child;
        ++holders;
      }
    }
    // One holder among several children is entered; with two the walk stops at their parent, so
    // that both remain visible. A child of the listed type must stay a row of the list and not
    // become its root.
    if (listedChild || holders != 1) break;
    current = holder;
  }
  return current;
}
