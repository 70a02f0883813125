#include "pages/inspector/inspector_panel_menu.h"

#include <array>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"

namespace {


int Id(std::uint32_t id) { return static_cast<int>(id); }

const DeviceMap* AsMap(const DatabaseObject* object) {
  return object != nullptr && object->GetType() == ObjectType::DeviceMap ? static_cast<const DeviceMap*>(object)
                                                                         : nullptr;
}

void AddUnassign(MenuBuilder& menu, int command, bool enabled) {
  menu.AddItem(command);
  menu.EnableItem(command, enabled);
}

void AddPluginPresetItems(MenuBuilder& menu, const Track& track) {
  const DeviceMap* map = AsMap(track.GetDeviceMap());
  if (map == nullptr || !map->IsPluginOrReWire() || map->GetDeviceDefinition() == nullptr) return;
  menu.AddSeparator();
  const Preset* enclosing = FindEnclosingPreset(track.GetPreset());
  if (enclosing != nullptr) {
    for (const std::uint32_t id : {text_id::cmd_track_loadpluginpreset, text_id::cmd_track_savepluginprogram,
                                   text_id::cmd_track_savepluginbank, text_id::cmd_track_namepluginpreset})
      menu.AddItem(Id(id));
    if (enclosing->GetKind() != preset_kind::kLocalBank) menu.AddItem(Id(text_id::cmd_track_storepluginpreset));
    menu.AddSeparator();
  }
  for (const std::uint32_t id : {text_id::cmd_track_newpluginprogram, text_id::cmd_track_newpluginbank,
                                 text_id::cmd_track_importpluginpreset, text_id::cmd_track_newpluginprogramall})
    menu.AddItem(Id(id));
  menu.AddSeparator();
  menu.AddItem(Id(text_id::cmd_track_updatepluginlist));
}

// The device whose MIDI parameters the menu makes: the nearest mapping up
// the chain, when it sends MIDI or is a plug-in.
const DatabaseObject* MidiParameterDefinition(const Track& track) {
  const DeviceMap* map = AsMap(track.FindDeviceMap());
  if (map == nullptr || !(map->HasMidiOutput() || map->IsPluginOrReWire())) return nullptr;
  return map->GetDeviceDefinition();
}

}  // namespace

std::wstring ControllerItemText(int controller) {
  const std::wstring& cc = GetText(text_id::text_param_cc);
  const std::wstring& name = GetText(text_id::text_param_cc0 + static_cast<std::uint32_t>(controller));
  if (name.empty()) return fmt::format(L"{} {:02d}", cc, controller);
  return fmt::format(L"{} {:02d}: {}", cc, controller, name);
}

void AddNewMidiParameterMenu(MenuBuilder& menu, const DatabaseObject& definition) {
  const auto has = [&definition](std::uint8_t status, std::uint8_t number) {
    return FindControllerParameter(definition, status, number) != nullptr;
  };
  menu.BeginSubMenuText(L"New MIDI Parameter");
  struct Message {
    std::uint32_t command;
    const wchar_t* text;
    std::uint8_t status;
  };
  for (const Message& m : {Message{text_id::cmd_track_newpitchbend, L"Pitch Bend", parameter_kind::kPitchBend},
                           Message{text_id::cmd_track_newchnlpress, L"Channel Pressure", parameter_kind::kChannelPressure},
                           Message{text_id::cmd_track_newpolypress, L"Polyphonic Pressure", parameter_kind::kPolyPressure},
                           Message{text_id::cmd_track_newprgchange, L"Program Change", parameter_kind::kProgramChange}}) {
    menu.AddItemLiteral(Id(m.command), m.text);
    menu.EnableItem(Id(m.command), !has(m.status, 0));
  }
  const std::wstring& cc = GetText(text_id::text_param_cc);
  constexpr std::array<std::array<int, 2>, 4> kGroups = {{{0, 31}, {32, 63}, {64, 95}, {96, 119}}};
  for (const auto& group : kGroups) {
    menu.BeginSubMenuText(fmt::format(L"{} {:02d}-{}", cc, group[0], group[1]));
    for (int i = group[0]; i <= group[1]; ++i) {
      menu.AddItemLiteral(kFirstControllerCommand + i, ControllerItemText(i));
      menu.EnableItem(kFirstControllerCommand + i, !has(parameter_kind::kControlChange, static_cast<std::uint8_t>(i)));
    }
    menu.EndSubMenu();
  }
  menu.AddItem(Id(text_id::cmd_track_newsysex));
  menu.EndSubMenu();
}

bool BuildInspectorPanelMenu(MenuBuilder& menu, const LockToken& /*token*/, InspectorPanelKind kind, const Track* track) {
  if (track == nullptr) return false;
  switch (kind) {
    case InspectorPanelKind::kDevice:
      AddUnassign(menu, Id(text_id::cmd_track_unassigndevice), track->GetDeviceMap() != nullptr);
      break;
    case InspectorPanelKind::kInput:
      AddUnassign(menu, Id(text_id::cmd_track_unassigninput), track->GetInputMap() != nullptr);
      break;
    case InspectorPanelKind::kPreset:
      AddUnassign(menu, Id(text_id::cmd_track_unassignpreset), track->GetPreset() != nullptr);
      AddPluginPresetItems(menu, *track);
      break;
    case InspectorPanelKind::kParameter:
      AddUnassign(menu, Id(text_id::cmd_track_unassignparam), track->GetParameter() != nullptr);
      if (const DatabaseObject* definition = MidiParameterDefinition(*track)) {
        menu.AddSeparator();
        AddNewMidiParameterMenu(menu, *definition);
      }
      break;
  }
  return true;
}

void BuildObjectListMenu(MenuBuilder& menu, InspectorPanelKind kind, const Track& track, const DatabaseObject& object) {
  if (object.GetType() != ListedTypeOf(kind)) return;
  switch (kind) {
    case InspectorPanelKind::kInput: {
      if (track.GetInputMap() == &object) {
        menu.AddItem(Id(text_id::cmd_track_unassigninput));
      } else {
        menu.AddItem(Id(text_id::cmd_track_assigninput));
        menu.AddItem(Id(text_id::cmd_track_assigninputCopy));
      }
      menu.AddSeparator();
      const Arrangement* arrangement = track.GetArrangement();
      const bool automatic = arrangement != nullptr && (arrangement->GetAutoMidiInputMap() == &object ||
                                                        arrangement->GetAutoAudioInputMap() == &object);
      menu.AddItem(Id(text_id::cmd_track_assigninputAuto));
      menu.CheckItem(Id(text_id::cmd_track_assigninputAuto), automatic);
      return;
    }
    case InspectorPanelKind::kDevice:
      menu.AddItem(Id(track.GetDeviceMap() == &object ? text_id::cmd_track_unassigndevice : text_id::cmd_track_assigndevice));
      return;
    case InspectorPanelKind::kPreset:
      menu.AddItem(Id(track.GetPreset() == &object ? text_id::cmd_track_unassignpreset : text_id::cmd_track_assignpreset));
      return;
    case InspectorPanelKind::kParameter:
      if (track.GetParameter() == &object) {
        menu.AddItem(Id(text_id::cmd_track_unassignparam));
        return;
      }
      if (track.IsParameterTrack()) menu.AddItem(Id(text_id::cmd_track_assignparthis));
      menu.AddItem(Id(text_id::cmd_track_assignparnew));
      return;
  }
}
