#include "pages/start/project_folder_entry.h"

#include "core/files/directory_search.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/text/text_compare.h"

bool IsProjectFileName(std::wstring_view name) { return name.size() > 3 && EndsWithIgnoringCase(name, L".tvk"); }

bool IsProjectPictureName(std::wstring_view name) {
  return EndsWithIgnoringCase(name, L".jpg") || EndsWithIgnoringCase(name, L".png") ||
         EndsWithIgnoringCase(name, L".bmp");
}

std::wstring ReadModificationText(const std::wstring& path) {
  FileHandle file(path);
  std::wstring text;
  if (!Succeeded(file.Open(kFileReadOnly)) || !Succeeded(file.GetWriteTimeText(&text))) text.clear();
  file.Close();
  return text;
}

void ScanProjectFolder(ProjectFolderEntry& folder, int depth, std::wstring_view projectRoot) {
  std::vector<std::wstring> subFolders;
  std::vector<std::wstring> pictures;
  DirectorySearch search;
  for (bool found = search.First(folder.path, L"*"); found; found = search.Next()) {
    const std::wstring& name = search.GetName();
    std::wstring path = JoinPath(folder.path, name);
    if (search.IsDirectory()) {
      subFolders.push_back(std::move(path));
    } else if (IsProjectFileName(name)) {
      auto project = std::make_unique<ProjectFolderEntry>();
      project->modificationText = ReadModificationText(path);
      project->name = name.substr(0, name.size() - 4);
      project->path = std::move(path);
      folder.children.push_back(std::move(project));
    } else if (IsProjectPictureName(name)) {
      pictures.push_back(std::move(path));
    }
  }
  for (const std::unique_ptr<ProjectFolderEntry>& project : folder.children) project->picturePaths = pictures;
  if (depth >= kDeepestScannedFolder) return;
  for (std::wstring& path : subFolders) {
    auto sub = std::make_unique<ProjectFolderEntry>();
    sub->isFolder = true;
    sub->name = MakeRelativePath(projectRoot, path);
    sub->path = std::move(path);
    ScanProjectFolder(*sub, depth + 1, projectRoot);
    if (!sub->children.empty()) folder.children.push_back(std::move(sub));
  }
}

std::wstring ProjectRootFolder(std::wstring_view projectRoot) {
  std::wstring path(projectRoot);
  if (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
  return path;
}

std::unique_ptr<ProjectFolderEntry> ScanProjectRoot(std::wstring_view projectRoot) {
  auto root = std::make_unique<ProjectFolderEntry>();
  root->isFolder = true;
  root->path = ProjectRootFolder(projectRoot);
  root->name = GetFileNamePart(root->path);
  if (!root->path.empty()) ScanProjectFolder(*root, 0, root->path);
  return root;
}
