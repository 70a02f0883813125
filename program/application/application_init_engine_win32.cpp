// Start-up, third group: the main window, then the long-lived device,
// plug-in, cache and engine objects in their fixed order. The engine's
// thread starts later, once the windows and projects are back.

#include <windows.h>

#include <thread>

#include "program/application/plugin_load_question.h"
#include "app/plugins/scanned_plugin_set.h"
#include "program/application/application.h"
#include "program/application/bridge_registry.h"
#include "program/application/main_window.h"
#include "program/application/program_engine_devices.h"
#include "program/application/program_engine_link.h"
#include "program/application/program_loader_services.h"
#include "program/application/program_surface_ports.h"
#include "program/application/window_types.h"
#include "core/setup/setup_value_forms.h"
#include "core/files/path_utils.h"
#include "core/log/log_file.h"
#include "core/platform/clock.h"
#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/wave_driver.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/vst_host.h"
#include "devices/rewire/rewire_host.h"
#include "devices/surfaces/control_surface.h"
#include "devices/surfaces/control_surface_manager.h"
#include "devices/surfaces/mackie_control_surface.h"
#include "dialogs/app/program_progress_observer.h"
#include "dialogs/app/progress_dialog.h"
#include "engine/metronome/built_in_click.h"
#include "engine/playback/playback_engine.h"
#include "gui/bitmap/program_resource.h"
#include "model/copying/object_clipboard.h"
#include "samples/sample_cache_startup.h"
#include "storage/databases/waveform_cache.h"
#include "storage/imagecache/project_image_cache.h"

namespace {

// [Settings] ReWire: only a value other than "1" turns the ReWire host off.
bool WantsReWireHost(IniFile& setup) {
  const std::optional<std::string> value = setup.GetValue("Settings", "ReWire");
  return !value || *value == "1";
}

}  // namespace

void Application::InitEngine(IniFile& setup) {
  // 24. The main window.
  mainWindow_.reset(new MainWindow(windowTypes_[kMainType].get()));
  progressObserver_ = std::make_unique<ProgramProgressObserver>(
      WaitCursorState(),
      [](const std::wstring& text) {
        auto dialog = std::make_unique<ProgressDialog>();
        dialog->Open(text);
        return std::unique_ptr<ProgressView>(std::move(dialog));
      },
      &MillisecondTime);
  ProgressObserver::Install(progressObserver_.get());

  // 25. The audio manager with the ASIO driver list and the MME devices.
  audioManager_ = std::make_unique<AudioManager>();
  SetTheAudioManager(audioManager_.get());
  audioManager_->Init(kInitAsioDrivers | kInitMmeDevices, mainWindow_->Hwnd(), debugLog_, SystemWaveDriver());

  // 26. The plug-in host record and the bridge probe.
  vstHost_ = std::make_unique<VstHost>(ToUtf8(Version().companyName), ToUtf8(Version().productName));
  TakeSetupValue(ReadSetupBool(setup, "Settings", "jBridge"), general_.jBridge);
  const std::wstring bridge = ReadPluginBridgePath();
  vstHost_->SetBridge(bridge, general_.jBridge && !bridge.empty());
  // A plug-in's idle request runs the other editors' idle and the tick here.
  vstHost_->SetGuiThread(std::this_thread::get_id(), TickSignal());

  // 27. The ReWire host, published as the current one, unless switched off.
  reWireHostWanted_ = WantsReWireHost(setup);
  reWireHost_ = ReWireHost::Create(reWireHostWanted_);
  if (reWireHost_) {
    reWireDevicesReaction_.ConnectTo(reWireHost_->DevicesChanged);
    reWireErrorReaction_.ConnectTo(reWireHost_->ErrorOccurred);
  }

  // 28. The instance library.
  instanceLibrary_ = std::make_unique<InstanceLibrary>();
  transportRequestReaction_.ConnectTo(instanceLibrary_->TransportRequested);
  failedPluginsReaction_.ConnectTo(instanceLibrary_->InstanceFailed);

  // 29. The sample-block cache (its folder: the system's temporary folder,
  // else the setup folder) with its worker.
  sampleBlockCache_ = StartSampleBlockCache(setup);

  // 30. The image caches in the projects root folder.
  OpenImageCaches();

  // 31. Control surfaces, clipboard, instance loader and engine. The
  // manager builds its surfaces later (its settings come with the setup
  // file), on the engine link that the transport brings.
  controlSurfaces_ = std::make_unique<ControlSurfaceManager>(
      [this](const SurfaceSettings& settings,
             std::shared_ptr<SurfaceBankState> bank) -> std::unique_ptr<ControlSurface> {
        if (!engineLink_) return nullptr;
        return std::make_unique<MackieControlSurface>(settings, std::move(bank), *engineLink_);
      });
  SetTheControlSurfaceManager(controlSurfaces_.get());
  clipboard_ = std::make_unique<ObjectClipboard>();
  loaderServices_ = std::make_unique<ProgramLoaderServices>(
      [this](const std::wstring& text, bool error) { QueueMessage(text, error); },
      [this] {
        if (void* hwnd = mainWindow_ ? mainWindow_->Hwnd() : nullptr)
          PostMessageW(static_cast<HWND>(hwnd), WM_APP, 0, 0);
      },
      TickSignal());
  instanceLoader_ = std::make_unique<InstanceLoader>(*loaderServices_);
  // Projects load plug-ins the database lists without asking, other local
  // files after the user's yes.
  auto scanned = std::make_shared<ScannedPluginCache>();
  loaderServices_->SetPluginGate(
      {[this, scanned]() -> const ScannedPlugins& { return scanned->Get(pluginDatabasePath_); },
       &AskToLoadUnscannedPlugin, [this] {
         if (instanceLoader_) instanceLoader_->PostReload();
       },
       &MayAskAboutPluginNow});
  playbackEngine_ = std::make_unique<PlaybackEngine>();
  playbackEngine_->Core().Click().sounds.SetBuiltInClick(LoadProgramResourceBytes(kBuiltInClickResource));
  loaderServices_->SetEngine(playbackEngine_.get());
  surfacePorts_ = std::make_unique<ProgramSurfacePorts>(*controlSurfaces_);
  engineDevices_ = std::make_unique<ProgramEngineDevices>(
      *playbackEngine_, [this](const std::wstring& text) { QueueMessage(text, true); },
      [this] { return !general_.releaseDrivers || ActivationSeen() != 0; }, surfacePorts_.get());
  playbackEngine_->SetDeviceControl(engineDevices_.get());
  routingInstances_ = std::make_unique<ProgramRoutingInstances>(*instanceLoader_, *instanceLibrary_, *playbackEngine_);
  MakeTransport();
}
