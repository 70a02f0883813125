#pragma once
// Loading and saving whole project files at a path. WriteProjectFileSafely
// is the one way an object tree reaches a file of the project format: a
// relative target is first made absolute; a target that is not there yet is
// written directly; over an existing target the tree goes to a fresh
// "<target>TempNNN" beside it, which is flushed, closed and only then put in
// the target's place in one step, so that no failure and no crash at any
// moment leaves anything but the old file or the new one.

#include <string>
#include <string_view>

#include "core/project_lock.h"
#include "storage/projectfile/project_file.h"

class Project;

// Writes the subtree under root to path; the caller holds the project lock
// (shared is enough). Returns 0 or the first failure; -900 for an empty path
// or when the names Temp001 to Temp999 are all taken. On a failure the old
// target is as it was and no partial file is left behind, except when the
// last step, the replace, failed: the temporary file then holds the new
// content, stays, and is named in keptTemporary. After a replace the root
// is marked active (under a short exclusive hold of the lock).
FileStatus WriteProjectFileSafely(std::wstring_view path, LockToken& token, DatabaseObject& root,
                                  std::wstring* keptTemporary = nullptr);

// The same, under its older name and argument order.
inline FileStatus SaveProjectFile(LockToken& token, DatabaseObject& root, const std::wstring& path) {
  return WriteProjectFileSafely(path, token, root);
}

// Reads the file at path into a new tree the caller owns (*root, null on
// failure); see ProjectFile::Read for project and the statuses.
FileStatus LoadProjectFile(LockToken& token, const std::wstring& path, Project* project, DatabaseObject** root,
                           ProjectLoadReport* report = nullptr);
