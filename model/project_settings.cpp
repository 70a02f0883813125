/*
 * Keeps the project root and documents folders behind one shared mutex; the getters return copies
 * made under the lock, so a reader never sees a text that a setter is changing.
 */
#include "model/project_settings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
std::wstring projectRoot;
std::wstring documentsFolder;
}  // namespace

std::wstring ProjectRootPath() {
  std::lock_guard<std::mutex> lock(settingsMutex);
  return projectRoot;
}

void SetProjectRootPath(const std::wstring& path) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  projectRoot = path;
}

std::wstring DocumentsFolderPath() {
  std::lock_guard<std::mutex> lock(settingsMutex);
  return documentsFolder;
}

void SetDocumentsFolderPath(const std::wstring& path) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  documentsFolder = path;
}
