#pragma once
// Removing a saved project from the disk: the whole project folder when it
// holds only the project's own files, else only those files, and only the
// project file when the project does not lie in a folder of its own below
// the project root. It asks once, naming the files, closes the project and
// moves the targets to the recycle bin; a failure or an abort is reported
// and leaves the recent projects as they were. GUI thread only.

#include <string>
#include <string_view>
#include <vector>

class ObjectRef;
class Project;

// The project file and the image and sound files that lie inside the
// project folder, in ascending order. The caller holds the project lock.
std::vector<std::wstring> CollectProjectFiles(const Project& project);

// True when folder (or a subfolder down to depth 2) holds anything that is
// not one of the project files (sorted), or a folder deeper than that.
bool FolderHasForeignFiles(const std::wstring& folder, const std::vector<std::wstring>& projectFiles, int depth);

void DeleteProject(ObjectRef& project);
