/*
 * Carries track templates between project files and a live arrangement. Saving builds a temporary
 * project tree, writes it and deletes it; inserting loads such a tree, checks its root type,
 * applies it and deletes it again. The temporary tree does not outlive the call in either
 * direction.
 */
#include "actions/tracks/track_template_file.h"

#include "core/files/path_utils.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"

bool ApplyTrackTemplate(LockToken& token, Arrangement& arrangement, Track* track, DatabaseObject& loaded,
                        TemplateMode kind, bool replace) {
  if (kind != TemplateMode::EffectChain) {
    NewTrackFromTemplate(token, arrangement, track, loaded);
    return true;
  }
  if (track == nullptr) return false;
  if (replace)
    ReplaceEffectChainFromTemplate(token, arrangement, *track, loaded);
  else
    InsertEffectChainFromTemplate(token, arrangement, *track, loaded);
  return true;
}

FileStatus SaveTrackTemplateFile(LockToken& token, Track& track, TemplateMode mode, const std::wstring& path) {
  DatabaseObject* tree = BuildTemplateProject(token, track, mode);
  if (tree == nullptr) return kFileFailed;
  const FileStatus status = SaveProjectFile(token, *tree, path);
  tree->Delete(token);
  return status;
}

bool InsertTemplateFile(LockToken& token, Arrangement& arrangement, Track* track, const std::wstring& path,
                        TemplateMode kind, bool replace, FileStatus* status) {
  FileStatus ignored = kFileOk;
  // Callers may pass no status; the local then takes it, so the code below need not test the
  // pointer.
  FileStatus& result = status != nullptr ? *status : ignored;
  result = kFileOk;
  if (path.empty() || !FileExists(path)) return false;
  auto* project = static_cast<Project*>(arrangement.GetProject());
  DatabaseObject* loaded = nullptr;
  result = LoadProjectFile(token, path, project, &loaded);
  bool applied = false;
  if (Succeeded(result) && loaded != nullptr && loaded->GetType() == ObjectType::Project)
    applied = ApplyTrackTemplate(token, arrangement, track, *loaded, kind, replace);
  // Depends on the pointer alone, so a tree with the wrong root type or a failing status is
  // released too.
  if (loaded != nullptr) loaded->Delete(token);
  return applied;
}
