#include "tests/app/openprojects/project_commands_fixture.h"

#include "model/objects/folder.h"
#include "storage/projectfile/project_file.h"

namespace tarvik_test {

namespace {

void WriteTree(DatabaseObject& root, const std::wstring& path) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  ProjectFile file(path);
  FileStatus status = file.Create(0);
  if (Succeeded(status)) status = file.Write(hold, root);
  ASSERT_EQ(file.Close(status), kFileOk);
}

}  // namespace

ProjectCommandsTest::ProjectCommandsTest() {
  services_.projects = &projects_;
  services_.recentProjects = &recent_;
  services_.queueMessage = [this](std::wstring_view text, bool error) { messages_.push_back({std::wstring(text), error}); };
  services_.chooseProjectFile = [this] {
    ++dialogRuns_;
    return dialogPath_;
  };
  services_.ask = [this](const UserPrompt& prompt) {
    prompts_.push_back(prompt);
    if (ProjectLock::Global().HeldByCurrentThread()) ++promptsUnderLock_;
    if (answers_.empty()) return kPromptCancel;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  };
  services_.beginWait = [this] { ++waitsBegun_; };
  services_.endWait = [this] { ++waitsEnded_; };
  services_.pluginAutoSearch = [] { return true; };
  services_.searchMissingPluginFiles = [this](LockToken&, Project& project) {
    searchedProjects_.push_back(project.GetFilePath());
  };
  SetCurrentProjectServices(&services_);
}

ProjectCommandsTest::~ProjectCommandsTest() {
  SetCurrentProjectServices(nullptr);
  projects_.CloseAll();
}

std::wstring ProjectCommandsTest::WriteProjectFile(const std::wstring& name,
                                                   const std::function<void(LockToken&, Project&)>& fill) {
  const std::wstring path = folder_.Path(name);
  auto* project = new Project();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    if (fill) fill(hold, *project);
  }
  WriteTree(*project, path);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  project->Delete(hold);
  return path;
}

std::wstring ProjectCommandsTest::WriteFolderFile(const std::wstring& name) {
  const std::wstring path = folder_.Path(name);
  auto* folder = new Folder();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    folder->SetName(hold, L"Loose folder");
  }
  WriteTree(*folder, path);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  folder->Delete(hold);
  return path;
}

void ProjectCommandsTest::OpenPlaceholders(int n) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  for (int i = 0; i < n; ++i) {
    auto* project = new Project();
    project->SetFilePath(hold, folder_.Path(L"Placeholder" + std::to_wstring(projects_.Count()) + L".tvk"));
    projects_.Add(hold, project);
  }
}

}  // namespace tarvik_test
