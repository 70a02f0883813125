#include "app/filework/import_files.h"

#include "app/filework/import_failure_summary.h"
#include "app/filework/imported_tree_placement.h"
#include "app/platform/wait_cursor.h"
#include "engine/settings/interface_settings.h"
#include "model/objects/database_object.h"

namespace {

class ImportWait {
 public:
  explicit ImportWait(WaitCursor* cursor) : cursor_(cursor) {
    if (cursor_ != nullptr) cursor_->Begin();
  }
  ~ImportWait() {
    if (cursor_ != nullptr) cursor_->End();
  }
  ImportWait(const ImportWait&) = delete;
  ImportWait& operator=(const ImportWait&) = delete;

 private:
  WaitCursor* cursor_;
};

}  // namespace

void ImportFiles(const std::vector<std::wstring>& paths, const ImportListTarget& target,
                 const FileWorkServices& services) {
  if (target.parent == nullptr) return;
  ImportFailureSummary summary;
  {
    ImportWait wait(services.waitCursor);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    const InterfaceSettings noInterfaces;
    const ImportRequest request{target.project, nullptr, true};
    for (const std::wstring& path : paths) {
      summary.CountFile();
      DatabaseObject* root = nullptr;
      const FileStatus status = ImportFileByType(token, path, request, &root, services.import);
      if (!Succeeded(status) || root == nullptr) {
        if (root != nullptr) root->Delete(token);
        summary.AddFailure(path, status);
        continue;
      }
      if (target.deviceSetup != nullptr && target.project != nullptr)
        MergeDeviceSetup(token, *target.project, *root, target.interfaces != nullptr ? *target.interfaces : noInterfaces,
                         *target.deviceSetup);
      RemoveUnusedDeviceMaps(token, *root);
      if (services.searchMissingPluginFiles) services.searchMissingPluginFiles(token, *root);
      PlaceImportedTree(token, *root, status, *target.parent, target.view);
      if (status == kImportedCutShort) services.QueueWarning(CutShortImportText(path));
    }
  }
  if (summary.Failures() == 0) return;
  std::wstring message = summary.Text();
  if (const FileStatus explain = summary.StatusToExplain(); explain < 0) services.AppendStatusText(message, explain);
  services.QueueError(message);
}
