#include "app/projects/application_save_services.h"

#include "app/application/application.h"
#include "app/application/main_window.h"
#include "app/projects/save_file_dialog_plan.h"
#include "app/saving/save_job_worker.h"
#include "core/files/path_utils.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/common_file_dialog.h"

namespace {

std::wstring RunSaveFileDialog(Application& application, const SaveFileDialogRequest& request) {
  FolderSettings& folders = application.Folders();
  const SaveFileDialogPlan plan = PlanSaveFileDialog(request, folders);
  CommonFileDialog dialog;
  dialog.saveDialog = true;
  dialog.title = plan.title;
  dialog.directory = plan.directory;
  dialog.fileName = plan.fileName;
  dialog.defaultExtension = plan.defaultExtension;
  if (RunModalDialog(dialog, application.GetMainWindow()) != 1 || dialog.results.empty()) return {};
  folders.SetPath(plan.browsePath, dialog.directory);
  return JoinPath(dialog.directory, dialog.results.front());
}

}  // namespace

ProjectSaveServices ApplicationSaveServices(Application& application) {
  ProjectSaveServices services;
  services.messages = &application.Messages();
  services.recentProjects = &application.RecentProjects();
  services.chooseSaveFile = [&application](const SaveFileDialogRequest& request) {
    return RunSaveFileDialog(application, request);
  };
  // Until the "Saving File" dialog shows the writes, they run on a worker
  // of their own all the same.
  services.runSaveJob = &RunSaveJobOnWorker;
  services.playedObject = [&application]() -> const DatabaseObject* {
    const PlaybackEngine* engine = application.GetPlaybackEngine();
    return engine != nullptr ? engine->PlayedObject() : nullptr;
  };
  services.projectTemplatesChanged = [&application] { application.ScanProjectTemplateFolders(); };
  services.trackTemplatesChanged = [&application] { application.ScanTrackTemplateFolders(); };
  return services;
}
