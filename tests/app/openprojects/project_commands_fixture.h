#pragma once
// The project commands run against a registered services table whose
// messages, prompts and file dialog the tests record and answer, on real
// project files in a temporary folder.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/openprojects/project_services.h"
#include "app/setup/recent_project_list.h"
#include "core/project_lock.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

struct QueuedProjectMessage {
  std::wstring text;
  bool error = false;
};

class ProjectCommandsTest : public ::testing::Test {
 protected:
  ProjectCommandsTest();
  ~ProjectCommandsTest() override;

  // Writes a project file at path (inside the test folder when relative);
  // fill adds content under the project before it is written.
  std::wstring WriteProjectFile(const std::wstring& path,
                                const std::function<void(LockToken&, Project&)>& fill = {});
  // Writes a file whose root is a folder, not a project.
  std::wstring WriteFolderFile(const std::wstring& path);
  std::wstring InFolder(const std::wstring& name) const { return folder_.Path(name); }
  // Adds n never-read projects with files of their own to the list.
  void OpenPlaceholders(int n);

  std::vector<QueuedProjectMessage> messages_;
  std::vector<UserPrompt> prompts_;
  std::deque<int> answers_;  // the prompts' answers, in order; Cancel when none is left
  int promptsUnderLock_ = 0;  // prompts asked while the project lock was held (none may be)
  std::wstring dialogPath_;  // what the file dialog returns
  int dialogRuns_ = 0;
  int waitsBegun_ = 0;
  int waitsEnded_ = 0;
  std::vector<std::wstring> searchedProjects_;
  TempFolder folder_;
  OpenProjectList projects_;
  RecentProjectList recent_;
  ProjectServices services_;
};

}  // namespace tarvik_test
