#pragma once
// One node of the project folder tree the Start page shows: a folder with
// the projects and sub-folders found in it, or one project file with the
// pictures of its folder. A folder has children and never a tile of its own;
// a project has no children.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ProjectFolderEntry {
  // The folder's or project file's full path; empty for the "New Project" entry.
  std::wstring path;
  // The tile's name or the section's title.
  std::wstring name;
  // The project file's last-write time as text; empty when it cannot be read.
  std::wstring modificationText;
  // The picture files of the project's folder, in listing order.
  std::vector<std::wstring> picturePaths;
  // The project files first, then the sub-folders holding projects.
  std::vector<std::unique_ptr<ProjectFolderEntry>> children;

  // A folder, not a project file.
  bool isFolder = false;
};

// Folders up to this many levels below the project root have their
// sub-folders listed; the ones at this depth give their files only.
inline constexpr int kDeepestScannedFolder = 4;

// A name longer than three characters ending in ".tvk" in any case.
bool IsProjectFileName(std::wstring_view name);
// A name ending in ".jpg", ".png" or ".bmp" in any case.
bool IsProjectPictureName(std::wstring_view name);

// The last-write time of the file as text; empty when it cannot be opened.
std::wstring ReadModificationText(const std::wstring& path);

// Lists the folder entry's folder into its children: its project files, then
// (above the deepest level) each sub-folder that holds projects, named by its
// path below the project root. A folder that cannot be listed adds nothing.
void ScanProjectFolder(ProjectFolderEntry& folder, int depth, std::wstring_view projectRoot);

// The project root setting without one trailing separator: the folder that
// names below the root are relative to.
std::wstring ProjectRootFolder(std::wstring_view projectRoot);

// The root entry of the tree below the project root; the root's path loses one
// trailing separator. An empty root gives an entry without children.
std::unique_ptr<ProjectFolderEntry> ScanProjectRoot(std::wstring_view projectRoot);
