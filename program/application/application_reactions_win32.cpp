// The application's answers to what its components report (transport
// requests of plug-ins and ReWire devices, a new ReWire device list,
// changed device settings), two setters of shared settings, and where the
// image caches and the spill folder live.

#include <windows.h>

#include "program/application/application.h"
#include "program/application/program_engine_link.h"
#include "program/application/program_transport_host.h"
#include "app/reactions/cache_places.h"
#include "app/reactions/rewire_devices_refresh.h"
#include "app/reactions/transport_request_reaction.h"
#include "core/project_lock.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/rewire/rewire_host.h"
#include "dialogs/app/bounce_progress_dialog.h"
#include "engine/playback/playback_engine.h"
#include "engine/transport/transport_controller.h"
#include "model/copying/object_clipboard.h"
#include "model/project/project_settings.h"
#include "model/sequences/sequence.h"
#include "samples/sample_block_cache.h"
#include "storage/databases/waveform_cache.h"
#include "storage/imagecache/project_image_cache.h"

namespace {

// The engine's object when it is a sequence (an arrangement or a sound).
Sequence* EngineSequence(PlaybackEngine& engine) {
  // Const is dropped because the result goes on to SetPosition and Play, which take a sequence
  // they may change.
  auto* object = const_cast<DatabaseObject*>(engine.PlayedObject());
  if (object == nullptr) return nullptr;
  const ObjectType type = object->GetType();
  // The type is tested first because static_cast checks nothing at run time. An object of another
  // type gives null, the same answer as when the engine has no object.
  return type == ObjectType::Arrangement || type == ObjectType::Sound || type == ObjectType::Sequence
             ? static_cast<Sequence*>(object)
             : nullptr;
}

// Joins ApplyTransportRequest to the running program: a stop is posted to the engine, while moving
// and starting go through the transport controller. It holds plain references, so it must not
// outlive either; OnDeviceTransportRequest makes one on the stack for each request.
class ProgramTransportActions final : public TransportRequestActions {
 public:
  ProgramTransportActions(PlaybackEngine& engine, TransportController& transport)
      : engine_(engine), transport_(transport) {}
  void PostStop() override { engine_.PostStop(); }
  void SetPosition(Sequence& sequence, std::int64_t ticks) override { transport_.SetPosition(&sequence, ticks); }
  void StartPlaying(LockToken& token, Sequence& sequence) override {
    // A start request for a sequence that is already playing is ignored, so a repeated request
    // does not start it again.
    if (!sequence.IsPlaying()) transport_.Play(token, &sequence, false);
  }

 private:
  PlaybackEngine& engine_;
  TransportController& transport_;
};

}  // namespace

// Builds the host, then the controller on the host, then the engine link on the engine and the
// controller; each takes a reference to what was made before it, so the order is fixed.
// playbackEngine_ must exist already because it is dereferenced here. The clipboard and the loader
// are handed over as the raw pointers they hold at this moment, so they have to be made before
// this call.
void Application::MakeTransport() {
  ProgramTransportHost::Parts parts;
  parts.engine = playbackEngine_.get();
  parts.tick = TickSignal();
  parts.metronome = &metronome_;
  parts.clipboard = clipboard_.get();
  parts.loader = instanceLoader_.get();
  parts.bounce = [] { return std::make_unique<BounceProgressDialog>(); };
  parts.errors = [this](const std::wstring& text) { QueueMessage(text, true); };
  transportHost_ = std::make_unique<ProgramTransportHost>(std::move(parts));
  transport_ = std::make_unique<TransportController>(*transportHost_);
  // The controller keeps its own copy of this flag. It is filled here once, and
  // SetLinkEditAndPlayCursor changes both copies from then on.
  transport_->link = general_.linkEditAndPlayCursor;
  engineLink_ = std::make_unique<ProgramEngineLink>(*playbackEngine_, *transport_);
  openProjectsReaction_.ConnectTo(openProjects_.Changed);
}

void Application::OnOpenProjectsChanged() {
  if (!engineLink_) return;
  const std::vector<Project*>& projects = openProjects_.Projects();
  // The last project in the list is the one shown: with A, B and C open it is C, and with none
  // open the link gets null.
  engineLink_->SetShownProject(projects.empty() ? nullptr : projects.back());
}

void Application::OnDeviceTransportRequest() {
  if (!instanceLibrary_) return;
  // The request is taken before the engine and the transport are checked, so one that comes in
  // while either is absent is not applied.
  const TransportRequest request = instanceLibrary_->TakeTransportRequest();
  if (request.bits == 0 || !playbackEngine_ || !transport_) return;
  // The exclusive lock is taken before the played object is looked up and held until the request
  // is applied, so the sequence found is the one acted on. The guard also serves as the lock token
  // that Play asks for.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  ProgramTransportActions actions(*playbackEngine_, *transport_);
  ApplyTransportRequest(hold, request, EngineSequence(*playbackEngine_), actions);
}

void Application::OnReWireDevicesChanged() { RefreshReWireDevices(openProjects_, reWireHost_.get()); }

// Passes interfaces_ as it stands when this runs, so the settings must be stored before the
// reaction is triggered, as StoreInterfaceSettings does.
void Application::OnDeviceSettingsChanged() {
  if (playbackEngine_) playbackEngine_->PostReopenDevices(interfaces_);
}

void Application::SetNewProjectSettings(const NewProjectSettings& settings) {
  newProject_.stereo = settings.stereo;
  newProject_.surround = settings.surround;
  // A caller may pass newProject_ itself after changing it in place; the path is then not assigned
  // to itself and the call serves to emit the signal. The signal goes out even when no value
  // differs.
  if (&settings.templateFile != &newProject_.templateFile) newProject_.templateFile = settings.templateFile;
  newProject_.plugin = settings.plugin;
  newProject_.arrangement = settings.arrangement;
  NewProjectSettingsChanged.Emit();
}

// The value lives in general_, which is what gets saved, and in the controller. Without a
// controller only general_ is set, and MakeTransport copies it over later.
void Application::SetLinkEditAndPlayCursor(bool on) {
  general_.linkEditAndPlayCursor = on;
  if (transport_) transport_->link = on;
}

// Can be called again when the root folder changes: the two cache objects are made on the first
// call with a root and reused afterwards. An empty root returns before anything is made or opened.
void Application::OpenImageCaches() {
  const std::wstring& root = folders_.Path(FolderPath::kProjectRoot);
  if (root.empty()) return;
  if (!projectImageCache_) projectImageCache_ = std::make_unique<ProjectImageCache>();
  if (!waveformCache_) waveformCache_ = std::make_unique<WaveformCache>();
  OpenImageCachesIn(root, *projectImageCache_, *waveformCache_, sampleBlockCache_.get());
}

// With an empty root the caches stay as they were, but the empty path is still passed on to
// SetProjectRootPath.
void Application::ApplyProjectRootFolder() {
  OpenImageCaches();
  SetProjectRootPath(folders_.Path(FolderPath::kProjectRoot));
}

void Application::ApplyCacheFolder() { ApplyCacheFolderTo(sampleBlockCache_.get(), folders_.Path(FolderPath::kCache)); }
