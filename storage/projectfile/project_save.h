#pragma once
// Loading and saving whole project files at a path. A save writes a
// temporary file beside the target and puts it in the target's place in one
// step only after every write, the flush and the close succeeded; any
// failure leaves the old file as it was.

#include <string>

#include "core/project_lock.h"
#include "storage/projectfile/project_file.h"

class Project;

FileStatus SaveProjectFile(LockToken& token, DatabaseObject& root, const std::wstring& path);

// Reads the file at path into a new tree the caller owns (*root, null on
// failure); see ProjectFile::Read for project and the statuses.
FileStatus LoadProjectFile(LockToken& token, const std::wstring& path, Project* project, DatabaseObject** root,
                           ProjectLoadReport* report = nullptr);
