// probe render PROJECT OUT [--from S] [--to S]
//
// Loads PROJECT, renders its first arrangement through the playback
// engine's offline render (the plug-in mappings' files loaded as hosted
// instances, each given its track's stored state and program; a bounce
// track added for the render, its range the punch range) from second S (default 0) to second S (default the arrangement's
// end) and writes the master's first two channels to OUT as a 32-bit float
// WAVE file. Prints
// "status N" and, on success, "frames N latency N instances N" (the
// maximum latency in frames, the plug-in instances wired into the graph).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <map>
#include <memory>
#include <vector>

#include "core/text/utf8.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "devices/hosting/vst_plugin_instance.h"
#include "devices/hosting/device_port.h"
#include "devices/hosting/instances/track_settings_request.h"
#include "engine/cycle/audio_engine.h"
#include "engine/players/engine_time.h"
#include "engine/players/timed_player.h"
#include "engine/playback/commands/engine_command.h"
#include "engine/playback/playback_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/playback/routing/routing_instances.h"
#include "engine/streams/stream_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "samples/sample_cursor.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_loaded_project.h"

namespace {

constexpr std::int32_t kRenderBlock = 512;

// One hosted instance per plug-in file of the project's mappings.
class ProbeInstances : public RoutingInstances {
 public:
  ProbeInstances(double rate) : rate_(rate) {}
  ~ProbeInstances() override {
    for (auto& [path, instance] : instances_)
      if (instance != nullptr) host_.RemoveModule(instance->Module());
  }

  // The track's instance, with the track's stored state and program
  // applied as the instance loader applies them after loading.
  HostedDevice* FindInstance(LockToken&, const Track& track) override {
    HostedDevice* instance = InstanceOf(track);
    if (instance == nullptr) return nullptr;
    RequestTrackSettings(track, *instance);
    if (instance->PendingState() != nullptr || instance->PendingProgram() >= 0) instance->ApplyPendingChanges();
    return instance;
  }
  void ForEachInstance(const std::function<void(HostedDevice&)>& visit) override {
    for (auto& [path, instance] : instances_)
      if (instance != nullptr) visit(*instance);
  }

 private:
  HostedDevice* InstanceOf(const Track& track) {
    const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
    if (map == nullptr || map->GetKind() != DeviceMapKind::PluginFile) return nullptr;
    auto found = instances_.find(map->GetDevicePath());
    if (found != instances_.end()) return found->second.get();
    std::unique_ptr<VstPluginInstance>& instance = instances_[map->GetDevicePath()];
    auto module = std::make_unique<VstModule>();
    if (!module->Load(host_, map->GetDevicePath(), 0)) {
      std::fprintf(stderr, "plug-in not loaded: %s\n", ToUtf8(map->GetDevicePath()).c_str());
      return nullptr;
    }
    module->Open(rate_, kRenderBlock, 0, 0, 0);
    VstModule* raw = module.get();
    instance = std::make_unique<VstPluginInstance>(std::move(module), map->GetDevicePath(), 0, kFloat32);
    host_.AddModule(raw);
    return instance.get();
  }

  double rate_;
  VstHost host_{"Tarvik", "probe"};
  std::map<std::wstring, std::unique_ptr<VstPluginInstance>> instances_;
};

Arrangement* FirstArrangement(DatabaseObject* root) {
  for (DatabaseObject* o = root; o != nullptr; o = DatabaseObject::NextInPreOrder(root, o))
    if (auto* arrangement = dynamic_cast<Arrangement*>(o)) return arrangement;
  return nullptr;
}

bool ParseSeconds(const std::wstring& text, double& seconds) {
  wchar_t* end = nullptr;
  seconds = std::wcstod(text.c_str(), &end);
  return end != text.c_str() && *end == 0 && seconds >= 0.0;
}

// Writes planar stereo float samples as a 32-bit float WAVE file through the
// program's own sound writer.
FileStatus WriteStereo(LockToken& token, const std::wstring& path, std::int32_t rate, const std::vector<float>& left,
                       const std::vector<float>& right) {
  auto* sound = new Sound(token);
  sound->SetFormat(token, 0x2000003, -32, std::int64_t(left.size()));
  sound->SetSampleRate(token, rate);
  const std::vector<float>* sides[2] = {&left, &right};
  for (std::int32_t c = 0; c < 2; ++c) {
    SampleCacheLock hold(SampleBlockCache::Current()->Mutex());
    SampleWriteCursor writer;
    writer.Reset(sound->GetChannel(c), false);
    writer.Write(token, SampleTransfer{std::int32_t(sides[c]->size()), const_cast<float*>(sides[c]->data()), kFloat32, 1});
  }
  const FileStatus status = sound->SaveFile(token, path, SoundWriteOptions{});
  sound->Delete(token);
  return status;
}

// Keeps the master's first two channels from the player's start on, and
// what the built graph reports.
class ProbeMasterTap : public OfflineRenderWatch {
 public:
  ProbeMasterTap(ProbeInstances& instances, std::int64_t frames) : instances_(instances), frames_(frames) {}

  void OnCoreReady(RenderCore& core) override {
    latency = core.MaximumLatency();
    instances_.ForEachInstance([&](HostedDevice& device) {
      wired += device.Port() != nullptr && device.Port()->SourceUseCount() > 0 ? 1 : 0;
    });
  }
  void OnStart(RenderCore& core, std::int64_t startTime, std::int64_t) override {
    firstFrame_ = engine_time::MicrosecondsToFrames(startTime, core.GetAudioEngine()->SampleRate());
  }
  void OnCycle(RenderCore& core, std::int32_t frames) override {
    const AudioBlock* master = core.MasterNode()->OwnBlock();
    std::int64_t at = core.GetAudioEngine()->StreamPosition() - frames;
    for (std::int32_t i = 0; i < frames; ++i, ++at) {
      if (at < firstFrame_ || std::int64_t(left.size()) >= frames_) continue;
      const bool silent = master == nullptr || master->silent != 0;
      left.push_back(silent ? 0.0f : reinterpret_cast<const float*>(master->Channel(0))[i]);
      right.push_back(silent ? 0.0f : reinterpret_cast<const float*>(master->Channel(1))[i]);
    }
  }

  std::vector<float> left, right;
  std::int32_t latency = 0;
  int wired = 0;

 private:
  ProbeInstances& instances_;
  std::int64_t frames_;
  std::int64_t firstFrame_ = 0;
};

// A bounce track with a silent sound event over the whole range, so that
// the offline render has a track to render.
void AddProbeBounceTrack(LockToken& token, Arrangement& arrangement, std::int64_t end, std::int64_t frames) {
  auto* track = new Track(token);
  arrangement.AddTrack(token, track, nullptr);
  track->SetBounceEnabled(token, true);
  auto* sound = new Sound(token);
  sound->SetFormat(token, 0x1000000, 16, 1);
  sound->AttachChild(token, arrangement, nullptr);
  auto* event = CreateEventOf<SoundEvent>();
  event->Init(0, end, 0, sound, track);
  event->sampleLength = frames;
  EventEditScope scope(token, arrangement);
  scope.Begin();
  scope.Insert(event, nullptr);
  scope.Commit();
  arrangement.RebuildTrackStructure(token);
}

}  // namespace

int RunRenderProbe(const ProbeArguments& args) {
  if (args.size() < 2) return 2;
  double from = 0.0, to = -1.0;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (i + 1 >= args.size()) return 2;
    double& target = args[i] == L"--from" ? from : to;
    if ((args[i] != L"--from" && args[i] != L"--to") || !ParseSeconds(args[++i], target)) return 2;
  }
  LoadedProject loaded(args[0]);
  Arrangement* arrangement = FirstArrangement(loaded.root);
  if (arrangement == nullptr) {
    std::printf("status %d\n", loaded.status == kFileOk ? kFileFailed : loaded.status);
    return 1;
  }
  LockToken& token = loaded.token;
  const std::int32_t rate = arrangement->EffectiveSampleRate();
  const std::int64_t fromUs = std::llround(from * 1e6);
  const std::int64_t toUs = to >= 0.0 ? std::llround(to * 1e6) : arrangement->ToMicroseconds(token, arrangement->GetEndPosition());
  if (toUs <= fromUs) return 2;

  ProbeInstances instances(rate);
  const std::int64_t frames = engine_time::MicrosecondsToFrames(toUs - fromUs, rate);
  ProbeMasterTap tap(instances, frames);
  {
    const std::int64_t from = arrangement->FromMicroseconds(token, fromUs);
    const std::int64_t to = arrangement->FromMicroseconds(token, toUs);
    AddProbeBounceTrack(token, *arrangement, std::max(to, arrangement->GetEndPosition()),
                        engine_time::MicrosecondsToFrames(toUs, rate) + rate);
    arrangement->SetPunchRange(token, from, to);
    arrangement->SetPunchInEnabled(token, true);
    arrangement->SetPunchOutEnabled(token, true);
    PlaybackEngine engine;
    RenderCore& live = engine.Core();
    live.preferences.multiprocessing = false;
    live.preferences.engineSampleFormat = kFloat32;
    live.preferences.offlineBufferSize = kRenderBlock;
    live.SetInstances(&instances);
    live.SetObject(token, arrangement);
    engine.SetOfflineHooks(nullptr, &tap);
    EngineCommand command;
    command.kind = EngineCommandKind::RenderOffline;
    command.word = 1;  // the punch range
    engine.RenderOffline(command);
    live.SetObject(token, nullptr);
  }
  std::vector<float>& left = tap.left;
  std::vector<float>& right = tap.right;
  left.resize(std::size_t(frames), 0.0f);
  right.resize(std::size_t(frames), 0.0f);
  const std::int32_t latency = tap.latency;
  const int wired = tap.wired;
  const FileStatus status = WriteStereo(token, args[1], rate, left, right);
  std::printf("status %d\n", status);
  if (!Succeeded(status)) return 1;
  std::printf("frames %zu latency %d instances %d\n", left.size(), latency, wired);
  return 0;
}
