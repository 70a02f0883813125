#include "storage/projectfile/project_save.h"

#include "core/files/temporary_save.h"
#include "core/platform/native_file.h"

namespace {

// The absolute form of path; a relative target would never count as taken
// and so be emptied in place.
FileStatus AbsoluteTarget(std::wstring_view path, std::wstring* absolute) {
  const FileError error = FileSystemCalls().fullPath(std::wstring(path), absolute);
  if (error == FileError::None && !absolute->empty()) return kFileOk;
  const FileStatus status = StatusFromFileError(error);
  return Succeeded(status) ? kFileFailed : status;
}

}  // namespace

FileStatus WriteProjectFileSafely(std::wstring_view path, LockToken& token, DatabaseObject& root,
                                  std::wstring* keptTemporary) {
  if (path.empty()) return kFileFailed;
  std::wstring target;
  if (const FileStatus status = AbsoluteTarget(path, &target); !Succeeded(status)) return status;
  const std::wstring written = TemporaryNameFor(target);
  if (written.empty()) return kFileFailed;
  const bool direct = written == target;

  FileStatus status = kFileOk;
  {
    ProjectFile file(written);
    // Never empties a file that appeared since the name was chosen.
    status = file.Create(kFileExclusive | kFileCreateNew);
    if (!Succeeded(status)) return status;
    status = file.Write(token, root);
    if (Succeeded(status) && !direct) status = file.Flush();
    status = file.Close(status);
  }
  if (!Succeeded(status)) {
    DiscardTemporary(written);  // the partial file; the target is untouched
    return status;
  }
  if (direct) return kFileOk;

  status = ReplaceWithTemporary(written, target);
  if (!Succeeded(status)) {
    // The old target is still there; the new content survives beside it.
    if (keptTemporary != nullptr) *keptTemporary = written;
    return status;
  }
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  root.MarkActive();
  return kFileOk;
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
