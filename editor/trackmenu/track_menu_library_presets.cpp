// The track menu's library presets of a plug-in: its current program or
// bank, program and bank files, or all its programs one by one, kept as
// presets in its definition's "Library" folder; and its program entries
// read anew. Plug-in calls run under the instance's own lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"
#include "core/progress_task.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/state/plugin_state.h"
#include "core/refs/object_ref.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "editor/tracks/track_assignment_commands.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

namespace {

// The device track's plug-in, mapping and definition, all there or none.
struct PluginOfTrack {
  Track* deviceTrack = nullptr;
  HostedDevice* instance = nullptr;
  DeviceMap* map = nullptr;
  DeviceDefinition* definition = nullptr;
};

// Looks the plug-in up from the link under the caller's lock. A dead link, no instance or no
// definition gives an empty result, so callers need only test the instance pointer; the map is
// then there too, since the definition came from it. The pointers are for use under that token,
// and each caller runs this again after it has let the lock go.
PluginOfTrack FindPlugin(LockToken& token, ObjectRef& link) {
  PluginOfTrack found;
  auto* track = static_cast<Track*>(link.Get());
  if (track == nullptr) return found;
  Track* deviceTrack = nullptr;
  HostedDevice* instance = InstanceOf(token, *track, &deviceTrack);
  auto* map = deviceTrack != nullptr ? static_cast<DeviceMap*>(deviceTrack->GetDeviceMap()) : nullptr;
  DeviceDefinition* definition = map != nullptr ? map->GetDeviceDefinition() : nullptr;
  if (instance == nullptr || definition == nullptr) return found;
  return {deviceTrack, instance, map, definition};
}

// Serialises the state into a new preset that belongs to no folder yet; the caller attaches it
// under the same exclusive token.
Preset* MakeLibraryPreset(LockToken& token, const std::wstring& name, std::int32_t kind, const PluginState& state) {
  const std::vector<std::uint8_t> blob = state.Serialize();
  auto* preset = new Preset();
  preset->SetName(token, name);
  preset->SetKind(token, kind);
  preset->SetData(token, blob.data(), blob.size());
  return preset;
}

// Only for the message about oversized data. The division rounds down: 5767168 bytes, five and a
// half megabytes, show as 5.
constexpr std::int64_t kBytesPerMegabyte = std::int64_t(1) << 20;

}  // namespace

// Works in two steps: the state is read under the shared lock and the instance's own lock, then
// the preset is built under the exclusive lock. The locals declared first carry the result from
// one step to the other.
void NewLibraryPreset(ObjectRef& link, bool bank) {
  PluginState state;
  std::int64_t size = 0;
  bool taken = false;
  std::wstring mapName;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const PluginOfTrack plugin = FindPlugin(token, link);
    if (plugin.instance == nullptr) return;
    // The name is kept in a local because the message is queued after the lock and the plug-in
    // pointers are gone.
    mapName = plugin.map->GetName();
    // The project lock comes first and the instance lock second, an order the other functions here
    // follow too.
    std::lock_guard<std::recursive_mutex> hold(plugin.instance->InstanceLock());
    taken = bank ? plugin.instance->GetBankState(state, size, PluginState::kMaxStateBytes)
                 : plugin.instance->GetProgramState(state, size, PluginState::kMaxStateBytes);
  }
  if (!taken) {
    const TrackMenuHooks& hooks = TheTrackMenuHooks();
    // Only a size over the limit is reported to the user. A failure that leaves size at its
    // initial 0 ends without a message.
    if (size > PluginState::kMaxStateBytes && hooks.queueInformation)
      hooks.queueInformation(fmt::format(fmt::runtime(kTextPresetDataTooLarge), mapName, size / kBytesPerMegabyte));
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The project lock was free between the two blocks, so the plug-in may have gone; in that case
  // the state already read is dropped.
  const PluginOfTrack plugin = FindPlugin(token, link);
  if (plugin.instance == nullptr) return;
  Preset* preset = MakeLibraryPreset(token, bank ? std::wstring(L"New bank") : state.GetProgramName(),
                                     bank ? preset_kind::kPluginBankState : preset_kind::kPluginState, state);
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  // A bank gets its program entries before it is attached, so it enters the library folder
  // complete. A single program has none to add.
  if (bank && hooks.addInstanceProgramEntries) hooks.addInstanceProgramEntries(token, *plugin.instance, *preset);
  preset->AttachChild(token, *plugin.definition->GetLibraryFolder(token), nullptr);
  AssignTrackPreset(token, *plugin.deviceTrack, preset);
  preset->MarkActive();
  // Read at the end, once the preset has been filled, attached and assigned, so that the instance
  // remembers the stamp of the finished preset.
  plugin.instance->lastPresetId = preset->GetId();
  plugin.instance->lastPresetStamp = preset->GetDataStamp();
}

// Checks the track, lets the user choose files with no project lock held here, then looks the
// track up again and imports under one exclusive lock. Failures are counted on the way and
// reported after the lock is released.
void ImportLibraryPresets(ObjectRef& link) {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* track = static_cast<Track*>(link.Get());
    Track* deviceTrack = track != nullptr ? DeviceTrackOf(*track) : nullptr;
    const auto* map = deviceTrack != nullptr ? static_cast<const DeviceMap*>(deviceTrack->GetDeviceMap()) : nullptr;
    // A test only, so that the file chooser does not open for a track that cannot take the
    // presets; no pointer from this block is used later.
    if (map == nullptr || !map->IsPluginOrReWire() || map->GetDeviceDefinition() == nullptr) return;
  }
  const std::vector<std::wstring> files =
      hooks.choosePresetFilesToImport ? hooks.choosePresetFilesToImport() : std::vector<std::wstring>();
  if (files.empty() || !hooks.importPresetFile) return;
  int failures = 0;
  std::wstring firstFailure;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = static_cast<Track*>(link.Get());
    Track* deviceTrack = track != nullptr ? DeviceTrackOf(*track) : nullptr;
    auto* map = deviceTrack != nullptr ? static_cast<DeviceMap*>(deviceTrack->GetDeviceMap()) : nullptr;
    DeviceDefinition* definition = map != nullptr ? map->GetDeviceDefinition() : nullptr;
    if (definition == nullptr) return;
    // Fetched at the first file that imports, so a run in which every file fails never asks for
    // the library folder.
    Folder* library = nullptr;
    for (const std::wstring& file : files) {
      Preset* preset = hooks.importPresetFile(token, file);
      if (preset == nullptr) {
        // The increment comes after the comparison, so only the first failing file leaves its
        // name; the name is shown only if it stays the sole failure.
        if (failures++ == 0) firstFailure = GetFileNamePart(file);
        continue;
      }
      if (library == nullptr) library = definition->GetLibraryFolder(token);
      preset->AttachChild(token, *library, nullptr);
    }
  }
  // One failure names the file, even if it was the only one chosen. Of five files, three failures
  // give the counts 3 and 5, and five failures give the message that none could be opened.
  if (failures == 1)
    QueueError(fmt::format(fmt::runtime(kTextCouldNotImportPluginPreset), firstFailure));
  else if (failures > 1 && failures < int(files.size()))
    QueueError(fmt::format(fmt::runtime(kTextCouldNotOpenSomeFiles), failures, files.size()));
  else if (failures > 1)
    QueueError(fmt::format(fmt::runtime(kTextCouldNotOpenAnyFiles), failures));
}

// Notes the current program, steps the plug-in through all programs while storing each as a
// preset, and then selects the noted program again.
void CreatePresetsForAllPrograms(ObjectRef& link) {
  std::int32_t restore = 0;
  std::int32_t count = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const PluginOfTrack plugin = FindPlugin(token, link);
    if (plugin.instance == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(plugin.instance->InstanceLock());
    restore = plugin.instance->GetProgram();
    count = plugin.instance->GetProgramCount();
  }
  // Each program is chosen in the plug-in and its state taken, which may
  // take a while: the busy cursor shows for the whole run.
  std::unique_ptr<ProgressHold> busy;
  if (ProgressObserver* observer = ProgressObserver::Installed(); observer != nullptr && count > 0)
    busy = observer->TakeBusyCursor();
  // Kept only to be compared with the instance found at the end. It stays null when there are no
  // programs, and the function then returns without selecting anything.
  HostedDevice* last = nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    // The lock is taken anew for each program, so other work can get in between two of them. That
    // is why the plug-in is looked up again on every pass.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    const PluginOfTrack plugin = FindPlugin(token, link);
    if (plugin.instance == nullptr) return;
    last = plugin.instance;
    PluginState state;
    bool taken = false;
    {
      std::lock_guard<std::recursive_mutex> hold(plugin.instance->InstanceLock());
      // Someone else chose another program meanwhile: that one comes back.
      if (i > 0 && plugin.instance->GetProgram() != i - 1) restore = plugin.instance->GetProgram();
      plugin.instance->SetProgram(i);
      std::int64_t size = 0;
      taken = plugin.instance->GetProgramState(state, size, PluginState::kMaxStateBytes);
    }
    // Leaves the loop rather than the function, so the restoring below still runs; presets made so
    // far stay in the library.
    if (!taken) break;
    Preset* preset = MakeLibraryPreset(token, state.GetProgramName(), preset_kind::kPluginState, state);
    preset->AttachChild(token, *plugin.definition->GetLibraryFolder(token), nullptr);
    preset->MarkActive();
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const PluginOfTrack plugin = FindPlugin(token, link);
  // A different instance never had its program changed by the loop, so its selection is left
  // alone.
  if (plugin.instance == nullptr || plugin.instance != last) return;
  std::lock_guard<std::recursive_mutex> hold(plugin.instance->InstanceLock());
  plugin.instance->SetProgram(restore);
}

// First the instance reads its program names under its own lock, then the hook updates the
// definition's entries under the exclusive project lock, without the instance lock held here.
void UpdateProgramsList(ObjectRef& link) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const PluginOfTrack plugin = FindPlugin(token, link);
    if (plugin.instance == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(plugin.instance->InstanceLock());
    plugin.instance->UpdateProgramNames();
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const PluginOfTrack plugin = FindPlugin(token, link);
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  if (plugin.instance != nullptr && hooks.updateProgramList)
    hooks.updateProgramList(token, *plugin.instance, *plugin.definition);
}

}  // namespace track_menu_parts
