#pragma once
// Putting projects into the open-project list: a project file read and
// added, a new empty project handed out, a project file merged into an
// open project. Messages go through the services' message queue and are
// shown after the call returned; the only dialog of its own is the file
// dialog when no path is given. GUI thread only.

#include <string_view>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class DatabaseObject;
class Project;
struct ProjectServices;

// The number of projects the open-project list may hold.
inline constexpr int kOpenProjectLimit = 10;

// Reads the project file at path (the file dialog asks when it is empty)
// and adds it to the open projects; project is set to it. True when the
// file was read (also in an older format). When the file is already open,
// project is set to the open one and the result is false.
bool OpenProjectFile(ObjectRef& project, std::wstring_view path);
// Hands out the open project that was never saved, else a new one; project
// stays empty at the limit.
void OpenNewProject(ObjectRef& project);
// Reads the project file at path (the file dialog asks when it is empty)
// and copies its objects into the open project target.
void MergeProjectFile(ObjectRef& target, std::wstring_view path);

// The open-failure message of a status: the prefix with the file's name,
// then the newer-format text or the status's own text after two line breaks.
std::wstring OpenFailureMessage(std::wstring_view path, FileStatus status);

// Reads a project file under the caller's exclusive hold, with the wait
// cursor; the caller owns *root afterwards (none on failure).
FileStatus ReadProjectFileWithWait(LockToken& token, const ProjectServices& services, std::wstring_view path,
                                   Project* parent, DatabaseObject** root);
