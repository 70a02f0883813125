/*
 * Fills two menus for the inspector's object panels, both switched by the panel's kind: the one of
 * the panel's menu button and the one of an object in the panel's list. Which items appear, and
 * which are greyed, follows from what the track has assigned now, compared with the panel's kind
 * or with the listed object. The code adds commands without running them, and it reads the track
 * and its objects without changing them.
 */
#include "pages/inspector/inspector_panel_menu.h"

#include "core/catalogue/text_ids.h"
#include "editor/menus/new_midi_parameter_menu.h"
#include "editor/trackmenu/track_menu.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"
#include "pages/project/device_commands.h"

namespace {


int MenuItemId(std::uint32_t id) { return static_cast<int>(id); }

// The type is tested before the cast, so null or another kind of object gives null.
const DeviceMap* AsDeviceMapOrNull(const DatabaseObject* object) {
  return object != nullptr && object->GetType() == ObjectType::DeviceMap ? static_cast<const DeviceMap*>(object)
                                                                         : nullptr;
}

void AddUnassign(MenuBuilder& menu, int command, bool enabled) {
  menu.AddItem(command);
  menu.EnableItem(command, enabled);
}

void AddPluginPresetItems(MenuBuilder& menu, const Track& track) {
  const DeviceMap* map = AsDeviceMapOrNull(track.GetDeviceMap());
  // The items need a plug-in or ReWire device map that has a definition; any other track gets none
  // of them, not even the separator.
  if (map == nullptr || !map->IsPluginOrReWire() || map->GetDeviceDefinition() == nullptr) return;
  // Without a running instance the items show what there is, greyed.
  const auto& loaded = TheTrackMenuHooks().instanceLoaded;
  // The hook may be unset; that counts as no running instance, and the add function below then
  // greys each item it adds.
  const bool running = loaded && loaded(track);
  const auto add = [&menu, running](std::uint32_t id) {
    menu.AddItem(MenuItemId(id));
    if (!running) menu.EnableItem(MenuItemId(id), false);
  };
  menu.AddSeparator();
  const Preset* enclosing = FindEnclosingPreset(track.GetPreset());
  if (enclosing != nullptr) {
    for (const std::uint32_t id : {text_id::cmd_track_loadpluginpreset, text_id::cmd_track_savepluginprogram,
                                   text_id::cmd_track_savepluginbank, text_id::cmd_track_namepluginpreset})
      add(id);
    // The items before this one need an enclosing preset, and storing also needs that preset not
    // to be a local bank.
    if (enclosing->GetKind() != preset_kind::kLocalBank) add(text_id::cmd_track_storepluginpreset);
    menu.AddSeparator();
  }
  for (const std::uint32_t id : {text_id::cmd_track_newpluginprogram, text_id::cmd_track_newpluginbank,
                                 text_id::cmd_track_importpluginpreset, text_id::cmd_track_newpluginprogramall})
    add(id);
  menu.AddSeparator();
  add(text_id::cmd_track_updatepluginlist);
}

}  // namespace

bool BuildInspectorPanelMenu(MenuBuilder& menu, const LockToken& token, InspectorPanelKind kind, const Track* track) {
  if (track == nullptr) return false;
  switch (kind) {
    case InspectorPanelKind::kDevice:
      AddUnassign(menu, MenuItemId(text_id::cmd_track_unassigndevice), track->GetDeviceMap() != nullptr);
      break;
    case InspectorPanelKind::kInput:
      AddUnassign(menu, MenuItemId(text_id::cmd_track_unassigninput), track->GetInputMap() != nullptr);
      break;
    case InspectorPanelKind::kPreset:
      AddUnassign(menu, MenuItemId(text_id::cmd_track_unassignpreset), track->GetPreset() != nullptr);
      AddPluginPresetItems(menu, *track);
      break;
    case InspectorPanelKind::kParameter:
      AddUnassign(menu, MenuItemId(text_id::cmd_track_unassignparam), track->GetParameter() != nullptr);
      // A track without such a definition gets neither the separator nor the sub-menu, just the
      // unassign item.
      if (const DeviceDefinition* definition = NewMidiParameterDefinition(*track)) {
        menu.AddSeparator();
        AddNewMidiParameterMenu(menu, token, *definition);
      }
      break;
  }
  return true;
}

namespace {

void AddAssignItems(MenuBuilder& menu, InspectorPanelKind kind, const Track& track, const DatabaseObject& object) {
  switch (kind) {
    case InspectorPanelKind::kInput: {
      // Objects are compared by address, so an input map with the same content as the track's own
      // still counts as another one.
      if (track.GetInputMap() == &object) {
        menu.AddItem(MenuItemId(text_id::cmd_track_unassigninput));
      } else {
        menu.AddItem(MenuItemId(text_id::cmd_track_assigninput));
        menu.AddItem(MenuItemId(text_id::cmd_track_assigninputCopy));
      }
      menu.AddSeparator();
      const Arrangement* arrangement = track.GetArrangement();
      // Either of the arrangement's two automatic input maps, MIDI or audio, checks the item; a
      // track without an arrangement shows it unchecked.
      const bool automatic = arrangement != nullptr && (arrangement->GetAutoMidiInputMap() == &object ||
                                                        arrangement->GetAutoAudioInputMap() == &object);
      menu.AddItem(MenuItemId(text_id::cmd_track_assigninputAuto));
      menu.CheckItem(MenuItemId(text_id::cmd_track_assigninputAuto), automatic);
      return;
    }
    case InspectorPanelKind::kDevice:
      menu.AddItem(MenuItemId(track.GetDeviceMap() == &object ? text_id::cmd_track_unassigndevice : text_id::cmd_track_assigndevice));
      menu.AddSeparator();
      if (CanMakeNewInstance(object)) menu.AddItem(MenuItemId(text_id::cmd_objectlist_cloneinstance));
      return;
    case InspectorPanelKind::kPreset: {
      menu.AddItem(MenuItemId(track.GetPreset() == &object ? text_id::cmd_track_unassignpreset : text_id::cmd_track_assignpreset));
      // The cast relies on BuildObjectListMenu, which comes here just when the object's type is
      // the one ListedTypeOf gives for the kind.
      const std::int32_t presetKind = static_cast<const Preset&>(object).GetKind();
      if (presetKind == preset_kind::kPluginState || presetKind == preset_kind::kPluginBankState)
        menu.AddItem(MenuItemId(text_id::cmd_objectlist_delete));
      return;
    }
    case InspectorPanelKind::kParameter:
      if (track.GetParameter() == &object) {
        menu.AddItem(MenuItemId(text_id::cmd_track_unassignparam));
        return;
      }
      if (track.IsParameterTrack()) menu.AddItem(MenuItemId(text_id::cmd_track_assignparthis));
      menu.AddItem(MenuItemId(text_id::cmd_track_assignparnew));
      return;
  }
}

}  // namespace

void BuildObjectListMenu(MenuBuilder& menu, InspectorPanelKind kind, const Track& track, const DatabaseObject& object) {
  // An object of the listed type gets the assign items. A folder gets the new-instance item if it
  // has a child and can be instanced; anything else goes straight to the properties item.
  if (object.GetType() == ListedTypeOf(kind))
    AddAssignItems(menu, kind, track, object);
  else if (object.GetType() == ObjectType::Folder && object.GetFirstChild() != nullptr && CanMakeNewInstance(object))
    menu.AddItem(MenuItemId(text_id::cmd_objectlist_cloneinstance));
  menu.AddSeparator();
  menu.AddItem(MenuItemId(text_id::cmd_objectlist_properties));
}
