/*
 * Sets up the application object's links to the rest of the program and takes them down again. The
 * constructor makes none of the large components; it sets signal priorities, loads the drag
 * cursors and publishes the object and some of its members through process-wide pointers. The
 * destructor withdraws those pointers, closes the signals and reactions, stops the engine and the
 * input thread, and then releases the components one by one. Any component may be null by then, so
 * the order of these steps matters more than which of them still have work to do.
 */
#include "program/application/application.h"
#include "dialogs/app/program_progress_observer.h"
#include "program/application/application_file_drop.h"
#include "gui/views/object_list_view.h"
#include "devices/rewire/rewire_host.h"

#include <windows.h>

#include "program/application/main_window.h"
#include "program/application/program_engine_devices.h"
#include "program/application/program_engine_link.h"
#include "program/application/program_loader_services.h"
#include "program/application/program_surface_ports.h"
#include "program/application/window_types.h"
#include "core/log/log_file.h"
#include "devices/audio/audio_manager.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/vst_host.h"
#include "devices/surfaces/control_surface_manager.h"
#include "devices/surfaces/surface_parameter_tracks.h"
#include "dialogs/app/file_dialog_preset.h"
#include "editor/tracks/parameter_tracks.h"
#include "engine/playback/playback_engine.h"
#include "engine/transport/transport_controller.h"
#include "program/application/program_transport_host.h"
#include "gui/views/drag_helper.h"
#include "gui/views/list_metrics.h"
#include "gui/windows/drag_image.h"
#include "model/copying/object_clipboard.h"
#include "model/objects/folder.h"
#include "samples/sample_block_cache.h"
#include "storage/databases/waveform_cache.h"
#include "storage/imagecache/project_image_cache.h"

namespace {

// Set as the last step of the constructor and cleared as the first of the destructor, so
// TheApplication() gives null while the object is being built or taken down.
Application* theApplication = nullptr;

// The drag cursors of the program's resources.
constexpr int kCopyCursorId = 505;
constexpr int kLinkCursorId = 506;
// Fonts follow a metrics change before the views that use them.
constexpr std::int8_t kMetricsSignalPriority = 30;

}  // namespace

Application* TheApplication() noexcept { return theApplication; }

Application::Application()
    : WindowedApplication(L"Morbrix", L"Tarvik"),
      messages_([this] { messageSignal_.Post(); }),
      editorProfiles_([] { return std::make_unique<EditorProfile>(); }) {
  messageSignal_.SetPriority(0);
  metricsSignal_.SetPriority(kMetricsSignalPriority);
  appearanceSettingsLoaded_.SetPriority(0);
  if (DragImage* drag = CurrentDragImage()) {
    // The drag image is shared, so its lock is held until all four cursors are in place. The first
    // two are system cursors, loaded with a null module; the other two come from the program's own
    // resources. Cursors loaded this way are shared by the system and need no release.
    std::lock_guard hold(drag->lock);
    HINSTANCE module = GetModuleHandleW(nullptr);
    drag->cursors[0] = LoadCursorW(nullptr, IDC_NO);
    drag->cursors[1] = LoadCursorW(nullptr, IDC_ARROW);
    drag->cursors[2] = LoadCursorW(module, MAKEINTRESOURCEW(kCopyCursorId));
    drag->cursors[3] = LoadCursorW(module, MAKEINTRESOURCEW(kLinkCursorId));
  }
  // The catalogue and the project list are published by address and remain members of this object,
  // so the destructor has to withdraw both.
  SetTextCatalogue(&catalogue_);
  SetCurrentOpenProjectList(&openProjects_);
  ObjectListView::SetFileDropHandler(&DropFileIntoApplication);
  TheSurfaceParameterTrackMaker() = &NewParameterTrack;
  theApplication = this;
}

Application::~Application() {
  if (theApplication == this) theApplication = nullptr;
  // Released from the highest type down to the first, so a type goes before those numbered below
  // it.
  for (int type = kWindowTypeCount - 1; type >= 0; --type) windowTypes_[type].reset();
  // The default font may point at one of this object's fonts and would be left dangling once
  // fonts_ is gone. A default font from elsewhere is left alone.
  for (int font = 0; font < AppFonts::kCount; ++font)
    if (DefaultFont() == &fonts_.Get(font)) SetDefaultFont(nullptr);
  PublishListMetrics({});
  // Closed before any component is released, because the application's reactions use the engine,
  // the transport and the instance library.
  messageSignal_.Close();
  metricsSignal_.Close();
  appearanceSettingsLoaded_.Close();
  reWireErrorReaction_.Close();
  failedPluginsReaction_.Close();
  deviceSettingsReaction_.Close();
  transportRequestReaction_.Close();
  reWireDevicesReaction_.Close();
  openProjectsReaction_.Close();
  // What Exit left (it did not run, or stopped early), in the order Exit
  // would release it.
  if (playbackEngine_) playbackEngine_->Stop();
  // Stopped while the engine and the other components still exist, so the input thread is no
  // longer at work when they are released below.
  if (engineDevices_) engineDevices_->StopInputThread();
  // The controller goes before its host because MakeTransport built it on a reference to the host.
  // The host in turn goes before the engine, the loader and the clipboard, whose raw pointers it
  // was given.
  transport_.reset();
  transportHost_.reset();
  playbackEngine_.reset();
  routingInstances_.reset();
  engineDevices_.reset();
  surfacePorts_.reset();
  instanceLoader_.reset();
  loaderServices_.reset();
  clipboard_.reset();
  controlSurfaces_.reset();
  engineLink_.reset();
  waveformCache_.reset();
  projectImageCache_.reset();
  sampleBlockCache_.reset();
  instanceLibrary_.reset();
  vstHost_.reset();
  // The process-wide pointer is withdrawn before the manager is freed, and only if it still names
  // this one.
  if (audioManager_ && TheAudioManager() == audioManager_.get()) SetTheAudioManager(nullptr);
  audioManager_.reset();
  debugLog_.reset();
  mainWindow_.reset();
  splash_.reset();
  if (CurrentOpenProjectList() == &openProjects_) SetCurrentOpenProjectList(nullptr);
  if (CurrentTextCatalogue() == &catalogue_) SetTextCatalogue(nullptr);
}

PlaceholderFolders Application::Placeholders() const {
  std::wstring program = ProgramFolder();
  if (!program.empty() && program.back() != L'\\') program += L'\\';
  return {userDocumentsPath_, program, ApplicationDataFolder()};
}

// Lets a plain function pointer with a context reach the member function. The context must have
// been made from an Application pointer, since the cast back from void* is not checked.
void Application::DeviceSettingsChangedThunk(void* self) { static_cast<Application*>(self)->OnDeviceSettingsChanged(); }
