/*
 * Connects the instance loader and the render core to the playback engine, and decides which
 * plug-in files may load. Loads that need the user's consent are not asked about on the spot: the
 * question is queued, posted, and asked later from a callback, which then has the loader try
 * again. The second class gives the render core its access to the loaded instances by passing
 * requests on to the loader and the library.
 */
#include "program/application/program_loader_services.h"

#include <vector>

#include "app/plugins/program_presets.h"
#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/instances/plugin_load_gate.h"
#include "engine/playback/playback_engine.h"
#include "model/devices/preset.h"

LoaderEngineStatus ProgramLoaderServices::EngineStatus() {
  LoaderEngineStatus result;
  // Before SetEngine has been called, the caller gets a default-constructed status.
  if (engine_ == nullptr) return result;
  ::EngineStatus status;
  engine_->GetStatus(status);
  result.sampleRate = status.sampleRate;
  result.blockSize = status.blockSize;
  result.sampleFormat = status.engineFormat;
  return result;
}

void ProgramLoaderServices::ForgetPort(LockToken& token, HostedDevice& instance) {
  if (engine_ != nullptr && instance.Port() != nullptr) engine_->Core().ForgetDevice(token, instance.Port());
}

bool ProgramLoaderServices::MayLoadPlugin(const std::wstring& path, std::int32_t uniqueId) {
  // Without both a scan list and a way to ask, only an outright refusal blocks the load; a verdict
  // that would call for a question passes.
  if (!gate_.scanned || !gate_.ask) return JudgePluginLoad(path, uniqueId, ScannedPlugins()) != PluginLoadVerdict::kRefuse;
  // This may queue a question for the user. Posting it lets the loader finish its pass first, and
  // the answer takes effect through the gate's retry.
  const bool may = permissions_.MayLoad(path, uniqueId, gate_.scanned());
  if (permissions_.HasQueuedQuestions()) questions_.Post();
  return may;
}

void ProgramLoaderServices::AskQueuedQuestions() {
  // A question inside another modal loop (a dialog's, a menu's) could be
  // hidden behind it or end it: ask on a later tick instead.
  if (gate_.mayAskNow && !gate_.mayAskNow() && tick_ != nullptr) {
    // Each tick now calls this method again and repeats the test, until asking is allowed and the
    // line below ends the connection. Without a tick signal there is nothing to wait on, so the
    // questions are asked at once.
    questions_.ConnectTo(*tick_);
    return;
  }
  questions_.DisconnectFromAll();
  // The loader is sent round again only when AskQueued reports true and a retry function was set.
  if (permissions_.AskQueued(gate_.ask) && gate_.retry) gate_.retry();
  // Files met while the questions were open wait for the next round.
  if (permissions_.HasQueuedQuestions()) questions_.Post();
}

void ProgramLoaderServices::UpdateBankPrograms(LockToken& token, HostedDevice& instance, Preset& bank) {
  FollowDevicePrograms(token, instance, bank);
}

ProgramRoutingInstances::ProgramRoutingInstances(InstanceLoader& loader, InstanceLibrary& library,
                                                 PlaybackEngine& engine)
    : loader_(loader), library_(library) {
  // The core is given this object's address, so the object must stay in place as long as the core
  // asks it for instances.
  engine.Core().SetInstances(this);
  engine.routingWatchCore.ConnectTo(loader.InstancesChanged);
}

void ProgramRoutingInstances::PostStateRequest() { loader_.PostStateRequest(); }

HostedDevice* ProgramRoutingInstances::FindInstance(LockToken& token, const Track& track) {
  return loader_.FindInstance(token, track);
}

void ProgramRoutingInstances::ForEachInstance(const std::function<void(HostedDevice&)>& visit) {
  // Held across all the visits, so visit runs under the library's shared lock.
  library_.Lock().LockShared();
  for (const auto& instance : library_.Instances()) visit(*instance);
  library_.Lock().ReleaseShared();
}
