/*
 * Fills a ProjectSaveServices with functions that reach into the running application. Nothing is
 * opened or saved while it is filled: the save commands call the functions later, and each looks
 * up what it needs at that time.
 */
#include "program/projects/application_save_services.h"

#include "program/application/application.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/app/save_progress_dialog.h"
#include "program/application/window_types.h"
#include "engine/playback/playback_engine.h"
#include "pages/windows/plugin_editor_window.h"

namespace {

std::wstring RunSaveFileDialog(Application& application, const SaveFileDialogRequest& request) {
  FileDialogPreset& presets = application.FilePresets();
  ChosenPath chosen;
  switch (request.kind) {
    case SaveFileDialogKind::Sound: chosen = presets.SaveSound(request.title, request.suggestion); break;
    case SaveFileDialogKind::Project: chosen = presets.SaveProject(request.title, request.suggestion); break;
    case SaveFileDialogKind::ProjectTemplate:
      chosen = presets.SaveProjectTemplate(request.title, request.suggestion);
      break;
    case SaveFileDialogKind::TrackTemplate: chosen = presets.SaveTrackTemplate(request.title, request.suggestion); break;
  }
  // A dialog without a chosen path gives an empty string, which the save commands read as
  // cancelled. A kind outside the switch ends the same way.
  return chosen.value_or(std::wstring());
}

}  // namespace

ProjectSaveServices ApplicationSaveServices(Application& application) {
  ProjectSaveServices services;
  services.messages = &application.Messages();
  services.recentProjects = &application.RecentProjects();
  // This function and those below capture the application by reference, and the two pointers above
  // point into it, so the services must not be used after the application is gone.
  services.chooseSaveFile = [&application](const SaveFileDialogRequest& request) {
    return RunSaveFileDialog(application, request);
  };
  services.runSaveJob = [&application](SaveJob& job) { return RunSaveProgressDialog(job, application.TickSignal()); };
  services.storeEditorPlacements = [&application](const Project* project) {
    PluginEditorWindow::StoreAllPlacements(application.GetWindowType(Application::kPluginType), project);
  };
  services.playedObject = [&application]() -> const DatabaseObject* {
    const PlaybackEngine* engine = application.GetPlaybackEngine();
    // Without an engine nothing counts as played, and the save then stores no plug-in states.
    return engine != nullptr ? engine->PlayedObject() : nullptr;
  };
  services.projectTemplatesChanged = [&application] { application.ScanProjectTemplateFolders(); };
  services.trackTemplatesChanged = [&application] { application.ScanTrackTemplateFolders(); };
  return services;
}
