// Step 9 of the structure rebuild: mapping and device groups, the routing
// graph and the warning bits of each track.

#include <algorithm>

#include "model/arrangement/arrangement.h"
#include "model/arrangement/track_structure_builder.h"
#include "model/objects/database_object.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_object_casts.h"

namespace {
// Counted per device. Channels on ports beyond these are not recorded, and TakeMidiChannel reports
// them as free.
constexpr std::size_t kMaxMidiPorts = 16;

bool IsLevelPanOrSend(const Parameter* parameter) {
  return parameter != nullptr && (parameter->IsLevel() || parameter->IsPan() || parameter->IsSend());
}

const DatabaseObject* DefinitionOf(const DatabaseObject* map) {
  const DeviceMap* mapping = AsDeviceMap(map);
  return mapping != nullptr ? mapping->GetDeviceDefinition() : nullptr;
}
}  // namespace

// Gives the index of the mapping's device in deviceList_, adding it when new. Mappings seen before
// are looked up by address; others are compared with the first mapping of each known device, so
// different mappings of one device share an index. The mapping must not be null.
int TrackStructureBuilder::DeviceOf(const DeviceMap* mapping) {
  if (auto it = deviceByMapping_.find(mapping); it != deviceByMapping_.end()) return it->second;
  int found = -1;
  for (std::size_t i = 0; i < deviceList_.size() && found < 0; ++i)
    if (deviceList_[i].mapping->IsSameDevice(*mapping)) found = static_cast<int>(i);
  if (found < 0) {
    deviceList_.push_back(Device{});
    deviceList_.back().mapping = mapping;
    found = static_cast<int>(deviceList_.size()) - 1;
  }
  deviceByMapping_.emplace(mapping, found);
  return found;
}

// Gives each track its device, by list position with -1 for none, and gathers what all tracks of a
// device use before any warning is decided.
void TrackStructureBuilder::NumberDevices() {
  deviceList_.clear();
  deviceByMapping_.clear();
  trackDevice_.assign(a_.tracks_.Count(), -1);
  std::size_t i = 0;
  for (Track* t = a_.tracks_.First(); t != nullptr; t = a_.tracks_.Next(t), ++i) {
    const DeviceMap* map = AsDeviceMap(t->GetDeviceMap());
    if (map == nullptr) continue;
    const int index = DeviceOf(map);
    trackDevice_[i] = index;
    Device& device = deviceList_[index];
    if (device.first == nullptr) device.first = t;
    ++device.tracks;
    device.anyPreset |= t->GetPreset() != nullptr;
    device.hasInputLayout |= map->GetInputLayout() != 0;
    device.hasOutputLayout |= map->GetOutputLayout() != 0;
  }
  // Only a device used by two or more tracks gets a group. Devices with 1, 3 and 2 tracks get
  // groups 0, 1 and 2, and the graph gets 3 entries, as 0 stands for no group.
  int groups = 0;
  for (Device& device : deviceList_)
    if (device.tracks >= 2) device.group = ++groups;
  a_.routingGraph_.assign(static_cast<std::size_t>(groups) + 1, {});
  a_.deviceGroupCount_ = groups;
}

bool TrackStructureBuilder::TakeMidiChannel(Device& device, const DeviceMap& mapping) {
  const std::wstring& port = mapping.GetMidiOutputPort();
  auto it = std::find_if(device.channelsTaken.begin(), device.channelsTaken.end(),
                         [&](const auto& taken) { return taken.first == port; });
  if (it == device.channelsTaken.end()) {
    if (device.channelsTaken.size() == kMaxMidiPorts) return true;
    it = device.channelsTaken.insert(it, {port, 0});
  }
  // Channel 3 takes bit 0x8; a second request for it on the same port finds the bit set and gets
  // false.
  const auto bit = static_cast<std::uint16_t>(1u << (mapping.GetOutputChannel() & 15));
  if ((it->second & bit) != 0) return false;
  it->second |= bit;
  return true;
}

std::uint32_t TrackStructureBuilder::PresetWarnings(Track& t) {
  const DatabaseObject* preset = t.GetPreset();
  if (preset == nullptr) return 0;
  const DatabaseObject* definition = DefinitionOf(t.FindDeviceMap());
  if (definition == nullptr || preset->FindEnclosingDeviceDefinition() != definition)
    return track_warning::kPresetOfOtherDevice;
  const Preset* own = AsPreset(preset);
  if (t.GetDeviceMap() == nullptr && own != nullptr && own->GetKind() != preset_kind::kNone)
    return track_warning::kPresetWithoutOwnMapping;
  return 0;
}

// Gives the first track from t upward that has audio or a device map, or null if there is none
// below the master.
Track* TrackStructureBuilder::LevelWalkEnd(Track& t) const {
  for (Track* u = &t; u != nullptr && u != &master_; u = u->derived_.chainHost)
    if (u->derived_.audioTrack || u->GetDeviceMap() != nullptr) return u;
  return nullptr;
}

std::uint32_t TrackStructureBuilder::ParameterWarnings(Track& t, bool& conflict) {
  const DatabaseObject* parameter = t.GetParameter();
  if (parameter == nullptr) return 0;
  std::uint32_t w = 0;
  int group = 0;
  const Track* where = nullptr;
  // The same level parameter on two audio tracks is no conflict, so these are keyed by the track
  // they end at, with group 0.
  if (IsLevelPanOrSend(AsParameter(parameter))) {
    Track* end = LevelWalkEnd(t);
    const DeviceMap* map = end != nullptr ? AsDeviceMap(end->GetDeviceMap()) : nullptr;
    if (end == nullptr || !(end->derived_.audioTrack || (map != nullptr && map->HasAudioChannels())))
      w |= track_warning::kParameterOfOtherDevice;
    where = end;
  } else {
    const DatabaseObject* definition = DefinitionOf(t.FindDeviceMap());
    if (definition == nullptr || parameter->FindEnclosingDeviceDefinition() != definition)
      w |= track_warning::kParameterOfOtherDevice;
    for (Track* u = &t; u != nullptr && u != &master_; u = u->derived_.chainHost)
      if (u->GetDeviceMap() != nullptr) {
        where = u;
        group = u->derived_.mappingGroup;
        break;
      }
    // With a mapping group the track drops out of the key, so two tracks that drive the same
    // parameter through a shared mapping collide.
    if (group != 0) where = nullptr;
  }
  // A silent track claims nothing, so it neither causes nor gets a conflict.
  if (!t.silent && !parameterUses_.emplace(parameter, group, where).second) {
    w |= track_warning::kParameterConflict;
    conflict = true;
  }
  return w;
}

// One pass in list order: presets, channels and parameters go to the first track that claims them,
// and a later one gets the warning. Hosts come before their members, so their groups are ready
// when the members read them.
void TrackStructureBuilder::DevicesAndWarnings() {
  NumberDevices();
  parameterUses_.clear();
  std::unordered_map<const DeviceMap*, int> mappingGroups;
  int nextMappingGroup = 0;
  std::size_t i = 0;
  for (Track* t = a_.tracks_.First(); t != nullptr; t = a_.tracks_.Next(t), ++i) {
    TrackDerived& d = t->derived_;
    std::uint32_t w = 0;
    const DeviceMap* input = AsDeviceMap(t->GetInputMap());
    const DeviceMap* own = AsDeviceMap(t->GetDeviceMap());
    const DatabaseObject* preset = t->GetPreset();

    // a. Audio that cannot go anywhere; bounce with audio input.
    if (t->bounceEnabled && input != nullptr && input->IsAudioInputMap()) w |= track_warning::kBounceWithAudioInput;
    // The nearest host with a device map decides alone; hosts above it are not asked.
    if ((own != nullptr && own->GetInputLayout() != 0) || (own == nullptr && d.audioTrack))
      for (Track* h = d.chainHost; h != nullptr && h != &master_; h = h->derived_.chainHost)
        if (const DeviceMap* above = AsDeviceMap(h->GetDeviceMap())) {
          if (above->GetOutputLayout() == 0) w |= track_warning::kNoAudioOutput;
          break;
        }

    // b. Mapping groups.
    bool firstOfMapping = false;
    if (own != nullptr) {
      auto [it, inserted] = mappingGroups.try_emplace(own, 0);
      firstOfMapping = inserted;
      // Groups count from 1 in order of first use, leaving 0 for tracks without a mapping.
      if (inserted) it->second = ++nextMappingGroup;
      else if (!t->silent && own->HasAudioChannels() && !own->IsBus()) w |= track_warning::kSharedMapping;
      d.mappingGroup = it->second;
    }

    // c. Device groups and routing loops.
    const int deviceIndex = trackDevice_[i];
    // The pointer stays valid because deviceList_ does not grow after NumberDevices.
    Device* device = deviceIndex >= 0 ? &deviceList_[deviceIndex] : nullptr;
    if (device != nullptr) {
      d.deviceGroup = device->group;
      d.groupHasInputLayout = device->hasInputLayout;
      d.groupHasOutputLayout = device->hasOutputLayout;
    }
    if (d.deviceGroup != 0) {
      for (Track* h = d.chainHost; h != nullptr && h != &master_; h = h->derived_.chainHost) {
        const int hostGroup = h->derived_.deviceGroup;
        if (hostGroup == 0) continue;
        // Edges run from a group to that of its nearest grouped host. With edge 1 to 2 present, a
        // track of group 2 below one of group 1 would close a circle, since RoutesTo(1, 2) is
        // true; it gets the warning and no edge, which keeps the graph free of loops.
        if (hostGroup == d.deviceGroup || a_.RoutesTo(hostGroup, d.deviceGroup)) {
          w |= track_warning::kRoutingLoop;
        } else {
          std::vector<int>& edges = a_.routingGraph_[d.deviceGroup];
          if (std::find(edges.begin(), edges.end(), hostGroup) == edges.end()) edges.push_back(hostGroup);
        }
        break;
      }
    }

    // d. Preset conflicts on one device.
    if (const Preset* p = AsPreset(preset); device != nullptr && p != nullptr && !t->silent) {
      const std::int32_t kind = p->GetKind();
      if (kind == preset_kind::kPluginProgram) {
        if (device->programPresetTaken) w |= track_warning::kPresetConflict;
        device->programPresetTaken = true;
      } else if (IsLibraryPresetKind(kind)) {
        if (device->libraryPresetTaken) w |= track_warning::kPresetConflict;
        device->libraryPresetTaken = true;
      } else if (IsProgramChangePresetKind(kind) && own->HasMidiOutput() && !TakeMidiChannel(*device, *own)) {
        w |= track_warning::kPresetConflict;
      }
    }

    // e. Hosted devices without an instance or a preset.
    if (own != nullptr) {
      // ReWire devices have no instance of their own to load.
      const bool plugin = own->GetKind() == DeviceMapKind::PluginFile;
      const std::int32_t instance = own->GetIndex();
      if (firstOfMapping && plugin && instance < 0 && preset == nullptr) w |= track_warning::kNoInstanceOrPreset;
      if (device != nullptr && device->first == t && plugin && instance >= 0 &&
          !device->anyPreset)
        device->missingPreset = true;
      // missingPreset is set at the device's first track in the list, so this and the later tracks
      // of the device all get the warning.
      if (device != nullptr && device->missingPreset) w |= track_warning::kNoInstanceOrPreset;
    }

    // f. Presets and parameters.
    bool parameterConflict = false;
    w |= PresetWarnings(*t);
    w |= ParameterWarnings(*t, parameterConflict);

    // g, h. Store, silence what a fault stops, tell the track.
    d.warnings = w;
    // The low byte holds kSharedMapping and kRoutingLoop, which stop a track. A parameter conflict
    // stops it too but has a higher bit, 0x20000, so it is passed separately.
    if ((w & 0xFF) != 0 || parameterConflict) {
      t->silent = true;
      d.processing = true;
      // The deeper tracks that follow directly are silenced now, before their own turn, so they
      // claim no preset, channel or parameter.
      for (Track* u = a_.tracks_.Next(t); u != nullptr && u->props_.level > t->props_.level; u = a_.tracks_.Next(u)) {
        u->silent = true;
        u->derived_.processing = true;
      }
    }
    // Compared only now, since a fault here or on a track above may have changed silent and
    // processing.
    const Previous& before = previous_[i];
    const bool changed = before.warnings != w || before.bouncePlaying != d.bouncePlaying || before.soloed != d.soloed || before.silent != t->silent ||
               before.processing != d.processing || before.recordActive != d.recordActive;
    if (changed) t->Changed.Emit();
  }
}
