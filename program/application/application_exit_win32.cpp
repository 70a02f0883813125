// Shutdown after the message loop (or after a start-up that ended early):
// the threads stop first, then the projects' content goes under the
// exclusive lock, then the long-lived objects in their fixed order. Every
// step skips what was never made.

#include <windows.h>

#include "program/application/application.h"
#include "dialogs/properties/pane_dialog_hooks.h"
#include "dialogs/properties/property_dialog_services.h"
#include "regions/toolbar/toolbar_services.h"
#include "regions/tracks/track_control_strip.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "devices/rewire/rewire_host.h"
#include "program/application/main_window.h"
#include "program/application/program_engine_devices.h"
#include "program/application/program_engine_link.h"
#include "program/application/program_loader_services.h"
#include "program/application/program_surface_ports.h"
#include "program/application/window_types.h"
#include "core/log/log_file.h"
#include "core/project_lock.h"
#include "model/objects/model_signals.h"
#include "devices/audio/audio_manager.h"
#include "devices/hosting/dialogs/effect_editor_factory.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/vst_host.h"
#include "devices/surfaces/control_surface_manager.h"
#include "dialogs/app/program_progress_observer.h"
#include "engine/playback/playback_engine.h"
#include "editor/tracks/track_status_text.h"
#include "fxeditors/effect_editor_services.h"
#include "engine/transport/transport_controller.h"
#include "program/application/program_transport_host.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/copying/object_clipboard.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "samples/sample_block_cache.h"
#include "storage/databases/waveform_cache.h"
#include "storage/imagecache/project_image_cache.h"

namespace {

// Detaches and deletes the children of `parent` one by one.
void DeleteChildren(LockToken& token, DatabaseObject& parent, DatabaseObject* project) {
  while (DatabaseObject* child = parent.GetFirstChild()) {
    child->Detach(token);
    child->OnDelete(token, project);
    delete child;
  }
}

}  // namespace

void Application::Exit() {
  // 1., 2.
  splash_.reset();
  StopWakeTimer();
  // 3. The engine is asked to stop while the rest goes on.
  if (playbackEngine_) playbackEngine_->RequestStop();
  // 4.
  if (clipboard_) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    clipboard_->Clear(hold);
  }
  // 5. Every window type but the main window's.
  for (int type = 0; type < kWindowTypeCount; ++type)
    if (type != kMainType) windowTypes_[type].reset();
  // 6., 7.
  ProgressObserver::Install(nullptr);
  progressObserver_.reset();
  if (mainWindow_) {
    mainWindow_->ReleaseFrame();
    mainWindow_->Hide();
  }
  if (playbackEngine_) playbackEngine_->Stop();
  if (engineDevices_) engineDevices_->StopInputThread();
  // 8. The content of every project and of the root (the dragged objects
  // of object drags come with the editors' drags).
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    for (Project* project : openProjects_.Projects()) DeleteChildren(hold, *project, project);
    if (rootFolder_) DeleteChildren(hold, *rootFolder_, nullptr);
  }
  // 9.
  SetCurrentProjectServices(nullptr);
  ClearTrackCommandHooks();
  ThePaneDialogHooks() = {};
  ThePropertyDialogServices() = {};
  if (playbackEngine_) playbackEngine_->Core().SetInstances(nullptr);
  transport_.reset();
  transportHost_.reset();
  playbackEngine_.reset();
  routingInstances_.reset();
  engineDevices_.reset();
  surfacePorts_.reset();
  instanceLoader_.reset();
  loaderServices_.reset();
  openProjects_.CloseAll();
  clipboard_.reset();
  if (controlSurfaces_ && TheControlSurfaceManager() == controlSurfaces_.get()) SetTheControlSurfaceManager(nullptr);
  controlSurfaces_.reset();
  openProjectsReaction_.DisconnectFromAll();
  engineLink_.reset();
  // 10., 11.
  if (rootFolder_) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    rootFolder_->OnDelete(hold, nullptr);
    rootFolder_.reset();
  }
  ModelSignals::Destroy();
  SetEditorViewServices({});
  TheEffectEditorChooser() = {};
  TheEffectInstanceLookup() = {};
  TheInstanceSlotFlags() = {};
  TheEffectEditorServices() = {};
  SetEditorCommandServices({});
  SetTimelineServices({});
  SetTrackMeterLookup({});
  SetToolbarServices({});
  editorProfiles_.Clear();
  // 12. The control-image cache: emptied, its callback closed, deleted.
  if (controlImageCache_) controlImageCache_->Close();
  controlImageCache_.reset();
  // 13. The image caches close with the sample-block cache's files.
  waveformCache_.reset();
  projectImageCache_.reset();
  sampleBlockCache_.reset();
  failedPluginsReaction_.DisconnectFromAll();
  transportRequestReaction_.DisconnectFromAll();
  instanceLibrary_.reset();
  reWireErrorReaction_.DisconnectFromAll();
  reWireDevicesReaction_.DisconnectFromAll();
  reWireHost_.reset();
  vstHost_.reset();
  if (audioManager_ && TheAudioManager() == audioManager_.get()) SetTheAudioManager(nullptr);
  audioManager_.reset();
  // 14. - 16.
  SetMainWindow(nullptr);
  mainWindow_.reset();
  windowTypes_[kMainType].reset();
  ProgramSkin().Release();
  // 17.
  if (debugLog_) debugLog_->WriteLine("Tarvik Exit");
  SetInitialised(false);
}
