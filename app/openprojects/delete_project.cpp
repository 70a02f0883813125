#include "app/openprojects/delete_project.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "app/openprojects/project_services.h"
#include "app/setup/recent_project_list.h"
#include "core/files/directory_search.h"
#include "core/files/path_identity.h"
#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"
#include "core/refs/object_ref.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"

namespace {

// How many of the files the confirmation lists by name.
constexpr std::size_t kListedFiles = 12;

Project* DeletedProjectOf(const ObjectRef& reference) {
  auto* object = static_cast<DatabaseObject*>(reference.Get());
  return object != nullptr && object->GetType() == ObjectType::Project ? static_cast<Project*>(object) : nullptr;
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
  if (path.size() > 1 && IsPathSeparator(path.back()) && path[path.size() - 2] != L':') path.pop_back();
  return path;
}

std::wstring Format(const wchar_t* pattern, const auto& value) {
  return fmt::format(fmt::runtime(std::wstring_view(pattern)), value);
}

// The files below the question, named relative to the project folder, so
// that the user sees what goes before saying yes.
std::wstring FileListing(const std::wstring& folder, const std::vector<std::wstring>& files) {
  std::wstring listing = L"\n";
  for (std::size_t i = 0; i < files.size() && i < kListedFiles; ++i) listing += L"\n" + MakeRelativePath(folder, files[i]);
  if (files.size() > kListedFiles) listing += L"\n...";
  return listing;
}

// The separator the folder path ends with, so that the paths built below
// it are spelled like the project's own.
wchar_t SeparatorOf(const std::wstring& folder) {
  return !folder.empty() && IsPathSeparator(folder.back()) ? folder.back() : L'\\';
}

struct DeletionChoice {
  std::wstring text;
  std::vector<std::wstring> targets;
};

DeletionChoice ChooseTargets(const std::wstring& filePath, const std::vector<std::wstring>& files,
                             const std::wstring& root) {
  const std::wstring folder = GetDirectoryPart(filePath);
  const std::wstring fileName = GetFileNamePart(filePath);
  // Only a folder of the project's own below the root folder ever goes
  // as a whole.
  if (root.empty() || IsSamePath(folder, root) || !IsPathBelowFolder(root, folder))
    return {Format(kTextAskDeleteProjectFile, fileName), {filePath}};
  if (!FolderHasForeignFiles(folder, files, 0)) {
    std::wstring text = files.size() == 1 ? Format(kTextAskDeleteFolderOfFile, fileName)
                                          : Format(kTextAskDeleteFolderOfFiles, files.size());
    return {text + FileListing(folder, files), {WithoutTrailingSeparator(folder)}};
  }
  std::wstring text = kTextProjectFolderKept;
  text += files.size() == 1 ? Format(kTextAskDeleteFileInFolder, fileName) : Format(kTextAskDeleteFilesInFolder, files.size());
  return {text + FileListing(folder, files), files};
}

void ReportDeletionFailure(const ProjectServices& services, const std::wstring& name, FileStatus status) {
  if (!services.queueMessage) return;
  if (status == kFileCancelled) {
    services.queueMessage(Format(kTextProjectDeletionAborted, name), false);
    return;
  }
  std::wstring message = Format(kTextCouldNotDeleteProject, name);
  const std::wstring_view detail = FileStatusText(status);
  if (!detail.empty()) message += L"\n\n" + std::wstring(detail);
  services.queueMessage(message, true);
}

}  // namespace

std::vector<std::wstring> CollectProjectFiles(const Project& project) {
  const std::wstring& filePath = project.GetFilePath();
  if (filePath.empty()) return {};
  const std::wstring folder = GetDirectoryPart(filePath);
  std::vector<std::wstring> files{filePath};
  // A stored path counts only when it really lies below the project
  // folder: a path climbing out of it ("..\..\x.doc") never does.
  auto addInside = [&](const std::wstring& path) {
    if (!path.empty() && IsPathBelowFolder(folder, path)) files.push_back(path);
  };
  addInside(project.GetWindowImagePath());
  addInside(project.GetTimelineImagePath());
  for (DatabaseObject* o = project.FindFirst(ObjectType::Sound); o != nullptr; o = DatabaseObject::FindNext(&project, o))
    addInside(static_cast<const Sound*>(o)->GetFilePath());
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

bool FolderHasForeignFiles(const std::wstring& folder, const std::vector<std::wstring>& projectFiles, int depth) {
  DirectorySearch search;
  for (bool found = search.First(folder, L"*"); found; found = search.Next()) {
    const std::wstring path = JoinPath(folder, search.GetName());
    if (!search.IsDirectory()) {
      if (!std::binary_search(projectFiles.begin(), projectFiles.end(), path)) return true;
    } else if (depth >= 2 || FolderHasForeignFiles(path + SeparatorOf(folder), projectFiles, depth + 1)) {
      return true;
    }
  }
  return false;
}

void DeleteProject(ObjectRef& project) {
  const ProjectServices& services = CurrentProjectServices();
  std::wstring name, filePath;
  std::vector<std::wstring> files;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (const Project* deleted = DeletedProjectOf(project)) {
      name = deleted->GetName();
      filePath = deleted->GetFilePath();
      files = CollectProjectFiles(*deleted);
    }
  }
  if (files.empty() || !services.ask || !services.deleteToRecycleBin) return;

  const DeletionChoice choice = ChooseTargets(filePath, files, services.projectRootPath ? services.projectRootPath() : std::wstring());
  UserPrompt prompt;
  prompt.caption = Format(kTextDeleteProjectCaption, name);
  prompt.text = choice.text;
  prompt.buttons = {kPromptYes, kPromptNo};
  prompt.defaultButton = kPromptNo;
  prompt.cancelButton = kPromptNo;
  if (services.ask(prompt) != kPromptYes || choice.targets.empty()) return;

  if (services.projects != nullptr) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    if (Project* closing = DeletedProjectOf(project)) services.projects->Close(hold, closing);
  }
  const FileStatus status = services.deleteToRecycleBin(choice.targets);
  if (!Succeeded(status)) {
    ReportDeletionFailure(services, name, status);
    return;
  }
  if (services.recentProjects != nullptr) services.recentProjects->Remove(filePath);
}
