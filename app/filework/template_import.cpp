/*
 * Reads a template file as a temporary project and carries its contents over, either into a whole
 * project or as a track template into an arrangement. ReadTemplate hands the caller a project it
 * must delete, or null after deleting whatever else was read. Both entry points keep the same
 * order: read, apply, delete the source. They differ on failure: the project import returns
 * quietly, while the track import may report it.
 */
#include "app/filework/template_import.h"

#include "actions/tracks/track_template_file.h"
#include "app/filework/import_file_by_type.h"
#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"

namespace {

// Reads the file with the project as parent; the root only when it is a
// project, else none (what was read is deleted).
Project* ReadTemplate(LockToken& token, DatabaseObject* project, const std::wstring& path,
                      const ImportServices& services, FileStatus* status) {
  DatabaseObject* root = nullptr;
  *status = ImportFileByType(token, path, ImportRequest{project, nullptr, false}, &root, services);
  // The status is checked too, so a root that came with a failed read is deleted below like one of
  // another type.
  if (Succeeded(*status) && root != nullptr && root->GetType() == ObjectType::Project) return static_cast<Project*>(root);
  if (root != nullptr) root->Delete(token);
  return nullptr;
}

// Fills gaps only: a note or image the project already has wins. Opacity and tint travel with the
// timeline image, so they stay untouched when the project keeps its own.
void TakeTemplateLook(LockToken& token, Project& project, const Project& source) {
  if (project.GetNote().empty() && !source.GetNote().empty()) project.SetNote(token, source.GetNote());
  if (project.GetWindowImagePath().empty() && !source.GetWindowImagePath().empty())
    project.SetWindowImage(token, source.GetWindowImagePath());
  if (project.GetTimelineImagePath().empty() && !source.GetTimelineImagePath().empty())
    project.SetTimelineImage(token, source.GetTimelineImagePath(), source.GetTimelineImageOpacity(),
                             source.TintsTimelineImage());
}

}  // namespace

void ImportTemplateProject(LockToken& token, Project& project, const std::wstring& path,
                           const TemplateServices& services) {
  FileStatus status = kFileOk;
  Project* source = ReadTemplate(token, &project, path, services.files.import, &status);
  if (source == nullptr) return;
  TakeTemplateLook(token, project, *source);
  if (services.copyTree) services.copyTree(token, *source, project);
  if (services.pluginAutoSearch && services.files.searchMissingPluginFiles)
    services.files.searchMissingPluginFiles(token, project);
  source->Delete(token);
}

bool InsertTemplateFile(LockToken& token, Arrangement& arrangement, Track* track, const std::wstring& path,
                        TemplateMode kind, bool replace, const TemplateServices& services) {
  if (path.empty() || !FileExists(path)) return false;
  FileStatus status = kFileOk;
  Project* source = ReadTemplate(token, arrangement.GetProject(), path, services.files.import, &status);
  if (source == nullptr) {
    // A file that was read but holds no project has a success status and passes here without a
    // message, as does a cancelled read.
    if (!Succeeded(status) && status != kFileCancelled) services.files.ReportFileFailure(kTextCouldNotOpenFile, path, status);
    return false;
  }
  const bool applied = ApplyTrackTemplate(token, arrangement, track, *source, kind, replace);
  source->Delete(token);
  return applied;
}
