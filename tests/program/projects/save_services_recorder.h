#pragma once
// Save services for tests of the project save commands: the file dialogs
// answer with a set path (empty: cancelled) and remember what they were
// asked, the save task runs on the test's thread and is counted, and the
// messages and recent projects are kept for checking.

#include <functional>
#include <string>
#include <vector>

#include "program/application/message_queue.h"
#include "program/projects/project_save_services.h"
#include "app/setup/recent_project_list.h"
#include "core/progress_task.h"

namespace tarvik_test {

struct SaveServicesRecorder {
  SaveServicesRecorder() {
    services.messages = &messages;
    services.recentProjects = &recent;
    services.chooseSaveFile = [this](const SaveFileDialogRequest& request) {
      requests.push_back(request);
      return answer;
    };
    services.runSaveJob = [this](SaveJob& job) {
      ++saveTasks;
      ProgressTask task;
      return job.WriteAll(task);
    };
    services.projectTemplatesChanged = [this] { ++projectTemplateScans; };
    services.trackTemplatesChanged = [this] { ++trackTemplateScans; };
  }
  SaveServicesRecorder(const SaveServicesRecorder&) = delete;
  SaveServicesRecorder& operator=(const SaveServicesRecorder&) = delete;

  // The queued texts, oldest first (taking them off the queue).
  std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    messages.ShowAll([&](const MessageQueueEntry& entry) { texts.push_back(entry.text); });
    return texts;
  }

  MessageQueue messages{[] {}};
  RecentProjectList recent;
  ProjectSaveServices services;
  std::vector<SaveFileDialogRequest> requests;
  std::wstring answer;
  int saveTasks = 0;
  int projectTemplateScans = 0;
  int trackTemplateScans = 0;
};

}  // namespace tarvik_test
