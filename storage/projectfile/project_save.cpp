#include "storage/projectfile/project_save.h"

#include "core/files/temporary_save.h"
#include "core/platform/native_file.h"

namespace {

// The absolute form of path; a relative target would be looked for, and
// its temporary files written, in whatever the current folder is.
FileStatus AbsoluteTarget(std::wstring_view path, std::wstring* absolute) {
  const FileError error = FileSystemCalls().fullPath(std::wstring(path), absolute);
  if (error == FileError::None && !absolute->empty()) return kFileOk;
  return StatusOfFailure(error);
}

// The write stamp of the model state that a save wrote, and the root's mark
// in that state.
struct WrittenState {
  std::uint32_t stamp = 0;
  bool modified = false;
};

// Writes the tree to a new file at name; on a failure nothing is left there.
FileStatus WriteNewFile(const std::wstring& name, LockToken& token, DatabaseObject& root, WrittenState* written) {
  FileStatus status = kFileOk;
  {
    ProjectFile file(name);
    // Never empties a file that appeared since the name was chosen.
    status = file.Create(kFileExclusive | kFileCreateNew);
    if (!Succeeded(status)) return status;
    status = file.Write(token, root);
    // The write numbers the tree under an exclusive hold of its own; from
    // there on the caller's hold kept every writer out.
    written->stamp = ProjectWriteStamp.load(std::memory_order_acquire);
    written->modified = root.IsModified();
    if (Succeeded(status)) status = file.Flush();
    status = file.Close(status);
  }
  if (!Succeeded(status)) DiscardTemporary(name);  // the partial file; the target is untouched
  return status;
}

}  // namespace

FileStatus WriteProjectFileSafely(std::wstring_view path, LockToken& token, DatabaseObject& root,
                                  std::wstring* keptTemporary, SavedMarks marks) {
  if (path.empty()) return kFileFailed;
  std::wstring target;
  if (const FileStatus status = AbsoluteTarget(path, &target); !Succeeded(status)) return status;
  if (const FileStatus status = CheckSaveTarget(target); !Succeeded(status)) return status;
  RemoveLeftoverTemporaries(target);
  const std::wstring written = TemporaryNameFor(target);
  if (written.empty()) return kFileCannotWrite;

  WrittenState content;
  if (const FileStatus status = WriteNewFile(written, token, root, &content); !Succeeded(status)) return status;
  if (const FileStatus status = ReplaceWithTemporary(written, target); !Succeeded(status)) {
    // The old target is still there; the new content survives beside it.
    if (keptTemporary != nullptr) *keptTemporary = written;
    return status;
  }
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  if (ProjectWriteStamp.load(std::memory_order_acquire) == content.stamp) {
    if (marks == SavedMarks::ClearIfUnchanged) root.MarkModified(exclusive, false);
    if (marks == SavedMarks::RestoreIfUnchanged) root.MarkModified(exclusive, content.modified);
  }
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
