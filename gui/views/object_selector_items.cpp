// The kind builders of the object selector menus.
#include "core/catalogue/text_ids.h"
#include "gui/views/object_selector_menu.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"

namespace {

// Null when the track belongs to no arrangement, which callers take as nothing to list.
DatabaseObject* SelectorProjectOf(const Track& track) {
  Arrangement* arrangement = track.GetArrangement();
  return arrangement != nullptr ? arrangement->GetProject() : nullptr;
}

// Whether a track up the chain of hosts of `track`, or one whose chain of
// hosts reaches it, has a device map that passes `test`.
template <class Test>
bool ChainNeighbourHasMap(const Track& track, const Test& test) {
  // A track without a device map never passes, so the test itself can take a reference.
  const auto passes = [&](const Track& t) {
    const auto* map = static_cast<const DeviceMap*>(t.GetDeviceMap());
    return map != nullptr && test(*map);
  };
  // The walk starts at the host, so the track's own map is not tested here; a caller that cares
  // about it has to test it separately.
  for (const Track* up = track.GetChainHost(); up != nullptr; up = up->GetChainHost())
    if (passes(*up)) return true;
  const Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return false;
  // Tracks below are found from the other end: each listed track is followed up its hosts until it
  // meets this one. The break ends that climb once the track is known to lie below, and the scan
  // goes on with the next listed track.
  for (const Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    for (const Track* up = t->GetChainHost(); up != nullptr; up = up->GetChainHost())
      if (up == &track) {
        if (passes(*t)) return true;
        break;
      }
  return false;
}

// Accepts a null map, so callers can pass GetDeviceMap() straight in.
DatabaseObject* DefinitionOfMap(const DatabaseObject* map) {
  return map != nullptr ? static_cast<DatabaseObject*>(static_cast<const DeviceMap*>(map)->GetDeviceDefinition())
                        : nullptr;
}

// The parameters below a definition in project order, at most `limit`,
// appended to `out`.
void AppendParameters(DatabaseObject* definition, std::vector<DatabaseObject*>& out, std::size_t limit,
                      bool pluginOnly) {
  if (definition == nullptr) return;
  std::size_t added = 0;
  for (DatabaseObject* o = definition->FindFirst(ObjectType::Parameter); o != nullptr && added < limit;
       o = DatabaseObject::FindNext(definition, o)) {
    // Skipped parameters do not count towards the limit: with a limit of 512, any number of other
    // kinds may lie between the 512 that are appended.
    if (pluginOnly && static_cast<Parameter*>(o)->GetKind() != parameter_kind::kPlugin) continue;
    out.push_back(o);
    ++added;
  }
}

bool HasAudioOutputSetting(const DeviceMap& map) { return map.HasAudioChannels() && map.GetOutputLayout() != 0; }

}  // namespace

std::wstring UnassignText(const std::wstring& name) { return L"Unassign: " + name; }

// Filters the project's maps first and then fills ids and the menu from the same vector, so ids[i]
// belongs to the item firstId + i. Without a project it returns false before touching the menu or
// ids, and callers use that to leave out their extra items. A project where no map passes still
// returns true.
bool ObjectSelectorMenu::AddMapItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                     std::vector<std::int32_t>& ids,
                                     const std::function<bool(const DeviceMap&)>& keep,
                                     const DatabaseObject* current) {
  DatabaseObject* project = SelectorProjectOf(track);
  if (project == nullptr) return false;
  std::vector<DatabaseObject*> maps;
  for (DatabaseObject* o = project->FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(project, o))
    if (keep(static_cast<const DeviceMap&>(*o))) maps.push_back(o);
  ids.clear();
  for (const DatabaseObject* map : maps) ids.push_back(map->GetId());
  AddObjectItems(menu, firstId, token, project, maps, 0);
  // A current map that `keep` rejected is not in the list, so nothing gets checked for it.
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (maps[i] == current) menu.CheckItem(firstId + static_cast<int>(i), true);
  return true;
}

void ObjectSelectorMenu::AddInputItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                       std::vector<std::int32_t>& ids) {
  Arrangement* arrangement = track.GetArrangement();
  DatabaseObject* own = track.GetInputMap();
  const bool focus = arrangement != nullptr && arrangement->GetFocusTrack() == &track;
  DatabaseObject* current = own;
  // A track without an input map of its own shows the automatic one, but only while it is the
  // focus track. The focus test also guarantees that arrangement is not null here.
  if (current == nullptr && focus)
    current = arrangement->IsAutoInputMidi() ? arrangement->GetAutoMidiInputMap() : arrangement->GetAutoAudioInputMap();
  const auto isInput = [](const DeviceMap& map) { return map.IsMidiInputMap() || map.IsAudioInputMap(); };
  if (!AddMapItems(menu, firstId, token, track, ids, isInput, current)) return;
  if (current != nullptr) menu.AddSeparator();
  // Only the track's own map can be unassigned; an automatic one is checked in the list but gets
  // no such item.
  if (own != nullptr) menu.AddItemLiteral(static_cast<int>(text_id::cmd_track_unassigninput), UnassignText(own->GetName()));
  const auto autoAssign = static_cast<int>(text_id::cmd_track_assigninputAuto);
  menu.AddItem(autoAssign);
  if (focus) menu.CheckItem(autoAssign, true);
}

void ObjectSelectorMenu::AddOutputItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                        std::vector<std::int32_t>& ids) {
  // The result is ignored because nothing follows the list: this menu offers no unassign item.
  AddMapItems(menu, firstId, token, track, ids, [](const DeviceMap& map) { return map.IsAudioOutputMap(); },
              track.GetDeviceMap());
}

void ObjectSelectorMenu::AddDeviceItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                        std::vector<std::int32_t>& ids) {
  const auto playable = [&](const DeviceMap& map) {
    // An instrument passes whatever outputs it has. Any other map is refused if it has an audio
    // output setting or is an input map.
    if (!map.IsInstrument() && (HasAudioOutputSetting(map) || map.IsMidiInputMap() || map.IsAudioInputMap()))
      return false;
    if (!map.IsBus()) return true;
    // A bus whose return is in the track's own chain would feed itself.
    return !ChainNeighbourHasMap(track, [&](const DeviceMap& other) {
      // Two bus maps with the same index stand for the same bus, one as its send and one as its
      // return.
      return other.IsBusWithAudioOutput() && other.GetIndex() == map.GetIndex();
    });
  };
  DatabaseObject* current = track.GetDeviceMap();
  // The unassign item names the current map even if the filter kept that map out of the list.
  if (AddMapItems(menu, firstId, token, track, ids, playable, current)) AddUnassignDevice(menu, current);
}

void ObjectSelectorMenu::AddUnassignDevice(MenuBuilder& menu, const DatabaseObject* current) {
  if (current == nullptr) return;
  menu.AddSeparator();
  menu.AddItemLiteral(static_cast<int>(text_id::cmd_track_unassigndevice), UnassignText(current->GetName()));
}

// Offers maps with an audio output setting. For a bus map this means the return end, so the
// remaining tests look for a matching send in the chain, which would close a loop. The mirror
// case, choosing a send while a return is in the chain, is handled in AddDeviceItems.
void ObjectSelectorMenu::AddEffectItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                        std::vector<std::int32_t>& ids, bool withCurrent) {
  const auto hostable = [&](const DeviceMap& map) {
    if (!HasAudioOutputSetting(map)) return false;
    if (!map.IsBus()) return !map.IsAudioOutputMap() && !map.IsInstrument();
    if (track.Derived().masterChainMember) return false;
    // The send end is a bus map without an audio output setting. If the candidate is a return with
    // index 2, a track playing the send with index 2 rules it out.
    const auto sendsToIt = [&](const DeviceMap& other) {
      return other.IsBus() && !HasAudioOutputSetting(other) && other.GetIndex() == map.GetIndex();
    };
    const auto* own = static_cast<const DeviceMap*>(track.GetDeviceMap());
    // ChainNeighbourHasMap leaves out the track itself. For a new effect below the track, its own
    // map stays in the chain and must be tested here; with withCurrent that map is the one being
    // replaced, so it does not count.
    if (!withCurrent && own != nullptr && sendsToIt(*own)) return false;
    return !ChainNeighbourHasMap(track, sendsToIt);
  };
  // Left null without withCurrent, which both drops the check mark and makes AddUnassignDevice do
  // nothing.
  DatabaseObject* current = withCurrent ? track.GetDeviceMap() : nullptr;
  if (AddMapItems(menu, firstId, token, track, ids, hostable, current)) AddUnassignDevice(menu, current);
}

void ObjectSelectorMenu::AddParameterItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                           std::vector<std::int32_t>& ids) {
  ids.clear();
  // Climbs from a track that plays nothing, such as a parameter track, to the one whose device it
  // belongs to. An audio track stops the climb even without a device map, so the definition taken
  // from it below may be null.
  Track* deviceTrack = &track;
  while (deviceTrack != nullptr && !deviceTrack->Derived().audioTrack && deviceTrack->GetDeviceMap() == nullptr)
    deviceTrack = deviceTrack->GetChainHost();
  if (deviceTrack == nullptr || deviceTrack->GetChainHost() == nullptr) return;
  DatabaseObject* own = DefinitionOfMap(deviceTrack->GetDeviceMap());
  std::vector<DatabaseObject*> parameters;
  if (deviceTrack->Derived().audioTrack) {
    DatabaseObject* outermost = nullptr;
    // The climb starts at the track the menu was opened for and overwrites earlier hits, so the
    // last match, the one furthest up, wins.
    for (Track* t = &track; t != nullptr; t = t->GetChainHost()) {
      const auto* map = static_cast<const DeviceMap*>(t->GetDeviceMap());
      if (map != nullptr && map->IsAudioOutputMap() && map->GetDeviceDefinition() != nullptr)
        outermost = DefinitionOfMap(map);
    }
    // The inequality keeps a shared definition from being listed twice. The limit of -1 becomes
    // the largest size_t, so this group is not capped, and a null outermost appends nothing.
    if (outermost != own) AppendParameters(outermost, parameters, static_cast<std::size_t>(-1), false);
  }
  // Marks where the device track's own parameters begin. With 3 output parameters and 10 own ones,
  // firstGroup is 3 and the own items run from firstId + 3 to firstId + 12, matching ids[3] to
  // ids[12].
  const std::size_t firstGroup = parameters.size();
  AppendParameters(own, parameters, kMaxParameterItems, false);
  for (const DatabaseObject* p : parameters) ids.push_back(p->GetId());
  if (firstGroup > 0) {
    // AddObjectItems lists to the end of the vector it is given, so the first group needs a vector
    // of its own; otherwise the second group would appear in it too.
    const std::vector<DatabaseObject*> group(parameters.begin(), parameters.begin() + static_cast<std::ptrdiff_t>(firstGroup));
    AddObjectItems(menu, firstId, token, group.front()->GetParent(), group, 0);
  }
  // Passes the whole vector with a start index rather than a second copy, so that item ids carry
  // on from the first group.
  if (parameters.size() > firstGroup) AddObjectItems(menu, firstId, token, own, parameters, firstGroup);

  // The parameter tracks under the device track, not below a track that
  // plays a device of its own.
  for (const Track* t = deviceTrack->FindNextParameterTrack(deviceTrack); t != nullptr;
       t = deviceTrack->FindNextParameterTrack(t))
    if (DatabaseObject* carried = t->GetParameter())
      for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == carried) menu.CheckItem(firstId + static_cast<int>(i), true);
}

void ObjectSelectorMenu::AddEditorParameterItems(MenuBuilder& menu, int firstId, const LockToken& token,
                                                 Track& track, std::vector<std::int32_t>& ids, bool mixer,
                                                 int& checkedCount, int& uncheckedCount) {
  ids.clear();
  // Both counts are reset before the early return, so a track without a device or without plug-in
  // parameters reports zero for each.
  checkedCount = uncheckedCount = 0;
  DatabaseObject* definition = DefinitionOfMap(track.GetDeviceMap());
  std::vector<DatabaseObject*> parameters;
  AppendParameters(definition, parameters, kMaxParameterItems, true);
  if (parameters.empty()) return;
  for (const DatabaseObject* p : parameters) ids.push_back(p->GetId());
  AddObjectItems(menu, firstId, token, definition, parameters, 0);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto* parameter = static_cast<const Parameter*>(parameters[i]);
    // The same list serves both views; mixer only selects which of the parameter's two flags
    // decides the check mark and the counts.
    if (mixer ? parameter->IsShownInMixer() : parameter->IsShownInRack()) {
      menu.CheckItem(firstId + static_cast<int>(i), true);
      ++checkedCount;
    } else {
      ++uncheckedCount;
    }
  }
}

namespace {

// Plug-in program, bank and bank-with-programs presets.
bool IsPluginLibraryKind(std::int32_t kind) { return kind >= 7 && kind <= 9; }

}  // namespace

// Builds the menu in up to three parts: the preset list, the unassign item, and the commands for
// plug-in and ReWire maps. The first two share the track's current preset, and the commands also
// depend on where that preset lies in the definition's tree. Without a definition the menu and ids
// stay empty.
void ObjectSelectorMenu::AddPresetItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                        std::vector<std::int32_t>& ids, bool instanceLoaded) {
  ids.clear();
  const auto* map = static_cast<const DeviceMap*>(track.GetDeviceMap());
  DatabaseObject* definition = DefinitionOfMap(map);
  if (definition == nullptr) return;
  DatabaseObject* current = track.GetPreset();
  std::vector<DatabaseObject*> presets;
  for (DatabaseObject* o = definition->FindFirst(ObjectType::Preset); o != nullptr;
       o = DatabaseObject::FindNext(definition, o)) {
    const bool holdsPresets = o->GetTypeMask().Meets(TypeMask::Of(ObjectType::Preset));
    // Leaves out the preset's own item only. Its name can still appear as a sub-menu, because
    // AddObjectItems builds folders from the parents of the presets that are listed.
    if (IsPluginLibraryKind(static_cast<Preset*>(o)->GetKind()) && holdsPresets && o != current) continue;
    presets.push_back(o);
  }
  // Tells whether the definition holds presets at all, which decides below between a new column
  // and a plain separator.
  const bool listBuilt = definition->GetTypeMask().Meets(TypeMask::Of(ObjectType::Preset));
  for (const DatabaseObject* p : presets) ids.push_back(p->GetId());
  AddObjectItems(menu, firstId, token, definition, presets, 0);
  for (std::size_t i = 0; i < presets.size(); ++i)
    if (presets[i] == current) menu.CheckItem(firstId + static_cast<int>(i), true);

  // map cannot be null here, since a null map gives a null definition and has already returned.
  const bool pluginOrReWire = map->IsPluginOrReWire();
  bool columnBroken = false;
  // A plug-in map with index -1 gets no unassign item even with a preset set; the same map with
  // index 0 does.
  if (current != nullptr && !(pluginOrReWire && map->GetIndex() < 0)) {
    if (listBuilt) {
      menu.columnBreakPending = true;
      columnBroken = true;
    } else {
      menu.AddSeparator();
    }
    menu.AddItemLiteral(static_cast<int>(text_id::cmd_track_unassignpreset), UnassignText(current->GetName()));
    menu.AddSeparator();
  }
  if (!pluginOrReWire) return;
  // Starts the command column only if the unassign item has not already done so; a second break
  // would split that item from the commands.
  if (listBuilt && !columnBroken) menu.columnBreakPending = true;
  // The current preset, or the nearest preset above it in the definition.
  const Preset* library = nullptr;
  if (current != nullptr && IsPluginLibraryKind(static_cast<Preset*>(current)->GetKind())) {
    library = static_cast<Preset*>(current);
  } else if (current != nullptr) {
    // The search ends at the first preset above, whatever its kind. If that one is not of kind 7
    // to 9, library stays null and the commands that act on an existing preset are left out, even
    // if a fitting preset lies further up.
    for (DatabaseObject* o = current->GetParent(); o != nullptr && o != definition; o = o->GetParent())
      if (o->GetType() == ObjectType::Preset) {
        if (IsPluginLibraryKind(static_cast<Preset*>(o)->GetKind())) library = static_cast<Preset*>(o);
        break;
      }
  }
  using namespace text_id;
  std::vector<std::uint32_t> commands;
  if (library != nullptr) {
    commands = {cmd_track_loadpluginpreset, cmd_track_savepluginprogram, cmd_track_savepluginbank,
                cmd_track_namepluginpreset};
    // Kind 9 gets four commands, kinds 7 and 8 get this fifth one as well.
    if (library->GetKind() != 9) commands.push_back(cmd_track_storepluginpreset);
  }
  // Without a loaded instance the commands are still listed but greyed. The item must be added
  // before EnableItem can find it by its id.
  const auto add = [&](std::uint32_t id) {
    menu.AddItem(static_cast<int>(id));
    if (!instanceLoaded) menu.EnableItem(static_cast<int>(id), false);
  };
  for (std::uint32_t id : commands) add(id);
  // Skipped when no library preset was found, so the section does not open with a stray separator.
  if (!commands.empty()) menu.AddSeparator();
  for (std::uint32_t id : {cmd_track_newpluginprogram, cmd_track_newpluginbank, cmd_track_importpluginpreset,
                           cmd_track_newpluginprogramall})
    add(id);
  menu.AddSeparator();
  add(cmd_track_updatepluginlist);
}
