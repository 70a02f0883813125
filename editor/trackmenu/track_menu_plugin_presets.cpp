// The track menu's plug-in preset files: a program or bank file loaded
// into the track's plug-in, and the plug-in's current program or whole
// bank saved as one. Plug-in calls run under the instance's own lock; the
// file dialogs run with no lock held.
#include <mutex>
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/state/plugin_state.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "model/devices/instance_state_store.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

Track* DeviceTrackOf(Track& track) {
  for (Track* t = &track; t != nullptr; t = t->GetChainHost())
    if (t->GetDeviceMap() != nullptr) return t;
  return nullptr;
}

HostedDevice* InstanceOf(LockToken& token, Track& track, Track** deviceTrack) {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  Track* device = DeviceTrackOf(track);
  // The device track is handed out even when no plug-in is found, so a caller can get a track
  // along with a null instance. The reverse cannot happen: an instance is looked up only for a
  // device track that exists, which is why LoadPluginPresetFile may use its device track once the
  // instance is known.
  if (deviceTrack != nullptr) *deviceTrack = device;
  return device != nullptr && hooks.findInstance ? hooks.findInstance(token, *device) : nullptr;
}

void QueueError(const std::wstring& text) {
  if (TheTrackMenuHooks().queueError) TheTrackMenuHooks().queueError(text);
}

void LoadPluginPresetFile(ObjectRef& link) {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  {
    // A first look under the shared lock only makes sure there is a plug-in to load into, so that
    // no dialog opens for nothing. The lock ends with this block, before the dialog waits for the
    // user.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* track = static_cast<Track*>(link.Get());
    if (track == nullptr || InstanceOf(token, *track) == nullptr) return;
  }
  const std::wstring path = hooks.choosePresetFile ? hooks.choosePresetFile(false, false, {}) : std::wstring();
  if (path.empty()) return;
  // The track and its plug-in are looked up afresh, since either may have gone while the dialog
  // was open without a lock.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* track = static_cast<Track*>(link.Get());
  Track* deviceTrack = nullptr;
  HostedDevice* instance = track != nullptr ? InstanceOf(token, *track, &deviceTrack) : nullptr;
  // The state goes only where the track plays a plug-in state preset.
  if (instance == nullptr || FindEnclosingPreset(deviceTrack->FindPreset()) == nullptr) return;
  PluginState state;
  // The file is read into a local state first; one that fails to read leaves the plug-in
  // untouched.
  if (!state.ReadPresetFile(path)) {
    QueueError(fmt::format(fmt::runtime(kTextCouldNotLoadPluginPreset), GetFileNamePart(path)));
    return;
  }
  {
    // The instance lock is taken inside the project lock, in the same order as in
    // SavePluginPresetFile; keep that order in both.
    std::lock_guard<std::recursive_mutex> hold(instance->InstanceLock());
    instance->RequestState(state);
    // Every channel's entry is reset to -1 under the same lock as the new state, so that no value
    // from before the load remains.
    instance->channelPrograms.fill(-1);
  }
  if (hooks.instanceChanged) hooks.instanceChanged(*instance);
}

void SavePluginPresetFile(ObjectRef& link, bool bank) {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  std::wstring suggestion;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* track = static_cast<Track*>(link.Get());
    HostedDevice* instance = track != nullptr ? InstanceOf(token, *track) : nullptr;
    if (instance == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(instance->InstanceLock());
    // The program name becomes the dialog's suggested file name. It is fetched now because the
    // plug-in may only be asked under its lock, which must not be held during the dialog.
    instance->GetProgramName(suggestion);
  }
  const std::wstring path = hooks.choosePresetFile ? hooks.choosePresetFile(true, bank, suggestion) : std::wstring();
  if (path.empty()) return;
  // The state lives outside the locked block, so the file is written after both locks are
  // released.
  PluginState state;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* track = static_cast<Track*>(link.Get());
    HostedDevice* instance = track != nullptr ? InstanceOf(token, *track) : nullptr;
    if (instance == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(instance->InstanceLock());
    std::int64_t size = 0;
    const bool taken = bank ? instance->GetBankState(state, size, PluginState::kMaxStateBytes)
                            : instance->GetProgramState(state, size, PluginState::kMaxStateBytes);
    if (!taken) {
      QueueError(fmt::format(L"The plugin's {} could not be read.", bank ? L"bank" : L"program"));
      return;
    }
  }
  if (!Succeeded(state.WritePresetFile(path)))
    QueueError(fmt::format(L"Could not write the VST plugin preset file '{}'.", GetFileNamePart(path)));
}

void StorePluginSettings(LockToken& token, Track& track) {
  // Without a device track nothing is stored. Whether a plug-in is loaded is not checked here.
  if (Track* device = DeviceTrackOf(track)) StoreInstanceState(token, *device);
}

}  // namespace track_menu_parts
