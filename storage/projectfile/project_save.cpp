#include "storage/projectfile/project_save.h"

#include "core/files/temporary_save.h"

FileStatus SaveProjectFile(LockToken& token, DatabaseObject& root, const std::wstring& path) {
  const std::wstring temporary = TemporaryNameFor(path);
  if (temporary.empty()) return kFileFailed;
  FileStatus status = kFileOk;
  bool created = false;
  {
    ProjectFile file(temporary);
    status = file.Create(kFileExclusive | kFileCreateNew);
    created = Succeeded(status);
    if (created) status = file.Write(token, root);
    if (Succeeded(status)) status = file.Flush();
    status = file.Close(status);
  }
  if (Succeeded(status)) status = ReplaceWithTemporary(temporary, path);
  if (!Succeeded(status) && created) DiscardTemporary(temporary);
  return status;
}

FileStatus LoadProjectFile(LockToken& token, const std::wstring& path, Project* project, DatabaseObject** root,
                           ProjectLoadReport* report) {
  *root = nullptr;
  ProjectFile file(path);
  FileStatus status = file.Open(kFileReadOnly);
  if (Succeeded(status)) status = file.Read(token, project, root);
  file.Close();
  if (report != nullptr) *report = file.LoadReport();
  return status;
}
