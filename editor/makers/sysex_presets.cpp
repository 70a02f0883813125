/*
 * Turns the selected SysEx events whose tracks lead to a device definition into presets. Both
 * makers work from the same filtered list, in the order the selection is walked. MakeSysExPreset
 * hands back one preset that is attached nowhere yet, so its caller passes it to AttachToLibrary
 * to store it, while MakeSysExPresets attaches each preset as it goes.
 */
#include "editor/makers/sysex_presets.h"

#include <fmt/xchar.h>

#include <span>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/devices/sysex_data.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/tracks/track.h"

namespace {

constexpr std::int32_t kSysExPresetKind = 6;

// The dynamic cast gives null both for a track without a map and for a map of another kind, so
// each failure ends as a null definition.
DeviceDefinition* DefinitionOf(const SysExEvent& event) {
  if (event.track == nullptr) return nullptr;
  const auto* map = dynamic_cast<const DeviceMap*>(static_cast<const Track*>(event.track)->FindDeviceMap());
  return map != nullptr ? map->GetDeviceDefinition() : nullptr;
}

struct Qualifying {
  const SysExEvent* event;
  DeviceDefinition* definition;
};

// The result points at the arrangement's own events, so it holds only while the caller keeps the
// lock and deletes none of them.
std::vector<Qualifying> QualifyingEvents(LockToken& token, Arrangement& arrangement) {
  std::vector<Qualifying> found;
  EventEditScope scope(token, arrangement);
  for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e)) {
    if (e->Kind() != EventKind::SysEx) continue;
    const auto* sysex = static_cast<const SysExEvent*>(e);
    if (DeviceDefinition* definition = DefinitionOf(*sysex)) found.push_back({sysex, definition});
  }
  return found;
}

std::unique_ptr<Preset> NewPreset(LockToken& token, std::span<const std::uint8_t> bytes, const std::wstring& name) {
  PresetData data = MakeSysExData(bytes);
  if (!data) return nullptr;
  auto preset = std::make_unique<Preset>();
  preset->SetName(token, name);
  preset->SetKind(token, kSysExPresetKind);
  preset->SetData(token, data.bytes.get(), data.size);
  return preset;
}

std::span<const std::uint8_t> BytesOf(const SysExEvent& event) { return {event.data, event.size}; }

}  // namespace

SysExPreset MakeSysExPreset(LockToken& token, Arrangement& arrangement, bool combined) {
  const std::vector<Qualifying> events = QualifyingEvents(token, arrangement);
  if (events.empty()) return {};
  SysExPreset made;
  // The combined preset belongs to the first event's definition even if later events lead to
  // others; the single one takes bytes and definition from the same last event.
  made.definition = combined ? events.front().definition : events.back().definition;
  std::vector<std::uint8_t> bytes;
  if (combined) {
    // The bytes are joined without a separator: events of 10, 20 and 5 bytes give 35.
    for (const Qualifying& q : events) bytes.insert(bytes.end(), q.event->data, q.event->data + q.event->size);
  } else {
    const std::span<const std::uint8_t> last = BytesOf(*events.back().event);
    bytes.assign(last.begin(), last.end());
  }
  made.preset = NewPreset(token, bytes, made.definition->GetName() + L" Preset");
  // Clearing the definition too means a result carries either both parts or neither.
  if (made.preset == nullptr) made.definition = nullptr;
  return made;
}

int MakeSysExPresets(LockToken& token, Arrangement& arrangement) {
  int count = 0;
  for (const Qualifying& q : QualifyingEvents(token, arrangement)) {
    // The count grows only after a preset was made and runs across all definitions. If the second
    // of three events gives none, the others are numbered 1 and 2.
    std::unique_ptr<Preset> preset =
        NewPreset(token, BytesOf(*q.event), fmt::format(L"{} {} {}", q.definition->GetName(), L"Preset", count + 1));
    if (preset == nullptr) continue;
    AttachToLibrary(token, std::move(preset), *q.definition);
    ++count;
  }
  return count;
}

void AttachToLibrary(LockToken& token, std::unique_ptr<Preset> preset, DeviceDefinition& definition) {
  Folder* library = definition.GetLibraryFolder(token);
  if (library == nullptr) return;
  // The pointer is released before the attach, or the preset would be destroyed on return.
  Preset* attached = preset.release();
  attached->AttachChild(token, *library, nullptr);
  attached->MarkActive();
}
