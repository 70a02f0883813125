#pragma once
// Loading and saving whole project files at a path. WriteProjectFileSafely
// is the one way an object tree reaches a file of the project format: a
// relative target is first made absolute; the tree goes to a fresh
// "<target>TempNNN" beside it, which is flushed, closed and only then put in
// the target's place in one step, on a first save as on any other, so that
// no failure and no crash at any moment leaves anything but the old file
// (or none) or the new one. What earlier interrupted saves of the target
// left beside it is removed first; a read-only target is refused.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/project_lock.h"
#include "storage/projectfile/project_file.h"

class Project;

// What a save does with the root's modified marks once its file was
// replaced.
enum class SavedMarks : std::uint8_t {
  Keep,
  // Cleared when nothing changed in the model since the content was taken:
  // no exclusive hold of the project lock was released in between
  // (ProjectWriteStamp). An edit that came meanwhile is not in the file, so
  // its marks stay.
  ClearIfUnchanged,
  // For a copy written elsewhere: set back to what they were when the
  // content was taken, when nothing changed in the model since; every mark
  // made before (stored plug-in states) or meanwhile (another thread's edit)
  // stays.
  RestoreIfUnchanged,
};

// Writes the subtree under root to path; the caller holds the project lock
// (shared is enough). Returns 0 or the first failure: -900 for an empty
// path, kFileMarkedReadOnly for a read-only target (left as it is),
// kFileCannotWrite when the names Temp001 to Temp999 are all taken and
// cannot be freed. On a failure the old target is as it was and no partial
// file is left behind, except when the last step, the replace, failed: the
// temporary file then holds the new content, stays, and is named in
// keptTemporary. After a replace the root is marked active, and its marks
// are handled as asked, under one short exclusive hold of the lock.
FileStatus WriteProjectFileSafely(std::wstring_view path, LockToken& token, DatabaseObject& root,
                                  std::wstring* keptTemporary = nullptr, SavedMarks marks = SavedMarks::Keep);

// The same, under its older name and argument order.
inline FileStatus SaveProjectFile(LockToken& token, DatabaseObject& root, const std::wstring& path) {
  return WriteProjectFileSafely(path, token, root);
}

// Reads the file at path into a new tree the caller owns (*root, null on
// failure); see ProjectFile::Read for project and the statuses.
FileStatus LoadProjectFile(LockToken& token, const std::wstring& path, Project* project, DatabaseObject** root,
                           ProjectLoadReport* report = nullptr);
