#include "app/projects/save_file_dialog_plan.h"

#include "core/files/path_utils.h"
#include "model/sounds/sound_settings.h"

namespace {

FolderPath BrowsePathOf(SaveFileDialogKind kind) {
  switch (kind) {
    case SaveFileDialogKind::Sound: return FolderPath::kMediaBrowse;
    case SaveFileDialogKind::Project: return FolderPath::kProjectBrowse;
    case SaveFileDialogKind::ProjectTemplate: return FolderPath::kProjectTemplateBrowse;
    case SaveFileDialogKind::TrackTemplate: return FolderPath::kTrackTemplateBrowse;
  }
  return FolderPath::kProjectBrowse;
}

}  // namespace

SaveFileDialogPlan PlanSaveFileDialog(const SaveFileDialogRequest& request, const FolderSettings& folders) {
  SaveFileDialogPlan plan;
  plan.title = request.title;
  plan.browsePath = BrowsePathOf(request.kind);
  plan.directory = GetDirectoryPart(request.suggestion);
  if (plan.directory.empty()) plan.directory = folders.Path(plan.browsePath);
  plan.fileName = GetFileNamePart(request.suggestion);
  if (request.kind == SaveFileDialogKind::Sound) {
    plan.defaultExtension = NewSoundFileExtension();
    if (!plan.defaultExtension.empty() && plan.defaultExtension.front() == L'.') plan.defaultExtension.erase(0, 1);
  } else {
    plan.defaultExtension = L"tvk";
  }
  return plan;
}
