/*
 * Keeps the project root and documents folders as process-wide texts, each behind its own mutex,
 * so that setting one does not hold up readers of the other.
 */
#include "model/project/project_settings.h"

#include <mutex>

namespace {

// A setting written by the GUI thread and read by any thread.
class SharedText {
 public:
  // Returns a copy made under the lock; a reference could be read while Set changes the text.
  std::wstring Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }
  void Set(const std::wstring& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
  }

 private:
  std::mutex mutex_;
  std::wstring text_;
};

SharedText projectRoot;
SharedText documentsFolder;

}  // namespace

std::wstring ProjectRootPath() { return projectRoot.Get(); }
void SetProjectRootPath(const std::wstring& path) { projectRoot.Set(path); }
std::wstring DocumentsFolderPath() { return documentsFolder.Get(); }
void SetDocumentsFolderPath(const std::wstring& path) { documentsFolder.Set(path); }
