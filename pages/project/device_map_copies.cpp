/*
 * Builds new device mappings out of existing plug-in mappings and inserts them into the project
 * tree. Both makers work in the same order: check the source, read from the project which instance
 * numbers or channels are in use, set up the new object, and attach it to the tree last, so a
 * refusal leaves the tree untouched. A mapping's index is its instance number, negative when it
 * has none, and the two makers accept opposite cases. They take the caller's lock token and lock
 * nothing themselves.
 */
#include "pages/project/device_map_copies.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <string>

#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr int kMidiChannels = 16;

// Accepts null, so the result of a search can be passed in unchecked. The type is tested first
// because the cast is valid only for a DeviceMap.
bool IsPluginFile(const DatabaseObject* object) {
  return object != nullptr && object->GetType() == ObjectType::DeviceMap &&
         static_cast<const DeviceMap*>(object)->GetKind() == DeviceMapKind::PluginFile;
}

// Looks at direct children only: a mapping inside a nested folder is not found.
DeviceMap* FirstChildMapping(DatabaseObject& folder) {
  for (DatabaseObject* child = folder.GetFirstChild(); child != nullptr; child = child->NextSibling())
    if (child->GetType() == ObjectType::DeviceMap) return static_cast<DeviceMap*>(child);
  return nullptr;
}

// The instance number after the highest of the plug-in's instances.
std::int32_t NextInstanceNumber(const DatabaseObject& project, const DeviceMap& source) {
  // Stays 0 when the plug-in has no instance yet. With instances 0 and 2 present the result is 3;
  // the gap at 1 is not refilled.
  std::int32_t next = 0;
  for (const DatabaseObject* o = project.FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(&project, o)) {
    const auto* map = static_cast<const DeviceMap*>(o);
    // Id and path must both match, so the same plug-in id under two paths is numbered separately
    // for each.
    if (map->GetKind() == DeviceMapKind::PluginFile && map->GetIndex() >= 0 &&
        map->GetPluginId() == source.GetPluginId() && map->GetDevicePath() == source.GetDevicePath())
      next = std::max(next, map->GetIndex() + 1);
  }
  return next;
}

// The layout of n channels: their count in the top byte and, up to eight,
// one speaker bit per channel.
ChannelLayout LayoutOf(std::int32_t n) {
  // Two channels give 0x02000003: count 2 on top, bits 0 and 1 below. Ten channels give
  // 0x0A000000, the count alone.
  const auto count = static_cast<ChannelLayout>(n) << 24;
  return n <= 8 ? count | ((ChannelLayout(1) << n) - 1) : count;
}

// Where the channels of one direction of the same-device mappings end, and
// the mapping whose channels start lowest.
struct ChannelSpan {
  const DeviceMap* lowest = nullptr;
  // Meaningful only once lowest is set.
  std::uint16_t first = 0;
  std::int32_t end = 0;

  void Take(const DeviceMap& map, ChannelLayout layout, std::uint16_t start) {
    // A zero layout means no channels in this direction; its start must not pull first down.
    if (layout == 0) return;
    // The end is exclusive. Two-channel mappings starting at 0 and 4 give first 0 and end 6, so
    // the span has six channels, the unused 2 and 3 included.
    end = std::max(end, start + channel_layout::ChannelCount(layout));
    if (lowest == nullptr || start < first) {
      lowest = &map;
      first = start;
    }
  }
  ChannelLayout Layout() const { return LayoutOf(end - first); }
};

}  // namespace

std::wstring WithoutInstancePart(const std::wstring& name) {
  // Searching from the end removes one part only: "Synth (#1) (#2)" becomes "Synth (#1)".
  const std::size_t at = name.rfind(L"(#");
  if (at == std::wstring::npos) return name;
  std::size_t cut = at;
  while (cut > 0 && name[cut - 1] == L' ') --cut;
  return name.substr(0, cut);
}

DatabaseObject* AddMultitimbralInstance(LockToken& token, DatabaseObject& project, DatabaseObject& object) {
  // The parent is needed because the new folder becomes a sibling of the source.
  if (!IsPluginFile(&object) || object.GetParent() == nullptr) return nullptr;
  auto& source = static_cast<DeviceMap&>(object);
  if (source.GetIndex() >= 0) return nullptr;
  const std::int32_t instance = NextInstanceNumber(project, source);
  // The index counts from 0 and the name from 1: index 0 is shown as "#1".
  const std::wstring name = fmt::format(L"{} #{}", source.GetName(), instance + 1);
  auto* folder = new Folder();
  folder->SetName(token, name);

  auto* audio = new DeviceMap(source);
  const bool inputOnly = source.HasAudioChannels() && source.GetInputLayout() != 0 && source.GetOutputLayout() == 0;
  audio->SetName(token, inputOnly ? name + L" Out" : name);
  audio->SetPluginFile(token, source.GetDevicePath(), source.GetPluginId(), instance);
  audio->AttachChild(token, *folder, nullptr);

  for (int channel = 0; channel < kMidiChannels; ++channel) {
    // Starts from an empty mapping, not a copy, so it has only what is set here. Sharing the
    // instance number with the audio mapping ties all of them to one plug-in instance.
    auto* midi = new DeviceMap();
    midi->SetName(token, fmt::format(L"{} #{} MIDI {:02d}", source.GetName(), instance + 1, channel + 1));
    midi->SetDeviceDefinition(token, source.GetDeviceDefinition());
    midi->SetPluginFile(token, source.GetDevicePath(), source.GetPluginId(), instance);
    midi->SetInstrument(token, source.IsInstrument());
    midi->SetMidiInputFilter(token, true, static_cast<std::uint8_t>(channel), false);
    midi->SetMidiOutputChannel(token, static_cast<std::uint8_t>(channel));
    midi->AttachChild(token, *folder, nullptr);
  }
  // Only now do the folder and its 17 mappings enter the project.
  folder->AttachChild(token, *source.GetParent(), source.NextSibling());
  return folder;
}

DeviceMap* AddMultichannelInsertMapping(LockToken& token, DatabaseObject& project, DatabaseObject& focus) {
  DatabaseObject* picked = focus.GetType() == ObjectType::DeviceMap ? &focus : FirstChildMapping(focus);
  if (!IsPluginFile(picked)) return nullptr;
  const auto& source = static_cast<const DeviceMap&>(*picked);
  if (source.GetIndex() < 0) return nullptr;
  ChannelSpan inputs;
  ChannelSpan outputs;
  const DeviceMap* last = nullptr;
  // One pass collects both spans; last ends up as the instance's final mapping in project order,
  // which decides where the new one goes.
  for (const DatabaseObject* o = project.FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(&project, o)) {
    const auto& map = static_cast<const DeviceMap&>(*o);
    if (!map.IsSameDevice(source)) continue;
    last = &map;
    inputs.Take(map, map.GetInputLayout(), map.GetFirstInputChannel());
    outputs.Take(map, map.GetOutputLayout(), map.GetFirstOutputChannel());
  }
  // The mapping with the lowest input channels is the pattern, or the one with the lowest outputs
  // if none has inputs. With neither there are no audio channels to span.
  const DeviceMap* model = inputs.lowest != nullptr ? inputs.lowest : outputs.lowest;
  if (model == nullptr || last == nullptr || last->GetParent() == nullptr) return nullptr;

  auto* made = new DeviceMap(*model);
  // Index -1 leaves the new mapping without an instance, while path and id still name the plug-in.
  made->SetPluginFile(token, model->GetDevicePath(), model->GetPluginId(), -1);
  if (inputs.lowest != nullptr) made->SetAudioInputChannels(token, inputs.Layout(), inputs.first);
  if (outputs.lowest != nullptr) made->SetAudioOutputChannels(token, outputs.Layout(), outputs.first);
  made->SetName(token, WithoutInstancePart(model->GetName()));
  // After the folder of the instance's mappings; in the Devices folder
  // itself, after the last of them.
  DatabaseObject* holder = last->GetParent();
  // The test for a missing parent also protects the other branch, which dereferences the holder's
  // parent.
  const bool loose = holder == &project || holder == static_cast<Project&>(project).FindDevicesFolder() ||
                     holder->GetParent() == nullptr;
  if (loose)
    made->AttachChild(token, *holder, last->NextSibling());
  else
    made->AttachChild(token, *holder->GetParent(), holder->NextSibling());
  return made;
}
