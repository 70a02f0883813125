/*
 * Fills the table of functions through which the content and device lists ask questions, pick
 * folders, open property dialogs and search for missing plug-in files. The lists call these
 * entries without knowing the application; several of them capture it by reference, so the table
 * must not be used after the application is gone. Dialogs that read project objects are built
 * under the project lock and run after its release.
 */
#include <windows.h>

#include <memory>

#include "program/application/application.h"
#include "program/application/window_types.h"
#include "program/application/program_page_services.h"
#include "program/application/program_properties_dialogs.h"
#include "app/plugins/missing_file_search.h"
#include "core/project_lock.h"
#include "dialogs/properties/arrangement_properties_dialog.h"
#include "gui/windows/folder_browser_dialog.h"
#include "gui/windows/message_dialog.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/database_object.h"
#include "model/project/project_settings.h"
#include "pages/windows/sequence_window.h"
#include "pages/windows/stickie_note_opener.h"

namespace {

constexpr int kYes = IDYES;
constexpr int kNo = IDNO;

bool AskYesNoWarning(const std::wstring& caption, const std::wstring& text) {
  MessageDialog dialog;
  dialog.SetTitle(caption);
  dialog.SetText(text);
  dialog.AddButton(kYes, true, false);
  dialog.AddButton(kNo, false, true);
  dialog.SetWarningIcon();
  // Any result other than Yes counts as a no, including a dialog closed in some other way.
  return RunModalDialog(dialog) == kYes;
}

std::wstring BrowseFolder(const std::wstring& title, const std::wstring& start) {
  // No chosen folder becomes an empty string, which is what callers have to test for.
  return ChooseFolder(nullptr, title, start).value_or(std::wstring());
}

// The copy is not in the tree yet, so it gets the plain Arrangement
// Properties: the copy keeps the source's tracks.
bool EditArrangementCopy(const ObjectRef& copy) {
  // Declared outside the block so that it survives the lock: the constructor reads the arrangement
  // under the shared hold, and the modal loop runs without it.
  std::unique_ptr<ArrangementPropertiesDialog> dialog;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    auto* arrangement = static_cast<DatabaseObject*>(copy.Get());
    // The type is checked before the downcast below. A vanished or different object gives false,
    // the same answer as a cancelled dialog.
    if (arrangement == nullptr || arrangement->GetType() != ObjectType::Arrangement) return false;
    dialog = std::make_unique<ArrangementPropertiesDialog>(*static_cast<Arrangement*>(arrangement));
  }
  return RunModalDialog(*dialog) == IDOK;
}

}  // namespace

ObjectListServices ProgramObjectListServices(Application& application) {
  ObjectListServices s;
  s.askDelete = &AskYesNoWarning;
  s.editProperties = [](const ObjectRef& root, const ObjectRef& object) {
    // The null argument means that this dialog gets no owner window, unlike the File menu's
    // properties command, which passes the main window.
    return EditPropertiesInProgram(root, object, nullptr);
  };
  s.browseFolder = &BrowseFolder;
  s.projectRootPath = [] { return ProjectRootPath(); };
  s.documentsFolder = [] { return DocumentsFolderPath(); };
  s.openStickieNote = &OpenStickieNote;
  s.editArrangementCopy = &EditArrangementCopy;
  s.pluginBrowsePath = [&application] { return application.Folders().Path(FolderPath::kPluginBrowse); };
  // A found file is bound only when it proves to be the plug-in the
  // mapping stored; a quarantined file is not loaded.
  s.searchMissingPlugins = [&application](const std::vector<DatabaseObject*>& objects, const std::wstring& folder) {
    application.BeginWaitCursor();
    // The identity check gets the scan log and quarantine list paths as they are at the time of
    // the search, since both are read inside the function.
    SearchMissingPluginFilesInFolder(
        objects, folder, LoadedPluginIdentityCheck(application.PluginScanLogPath(), application.QuarantineListPath()));
    application.EndWaitCursor();
  };
  s.searchProjectMissingPlugins = [&application](LockToken& token, DatabaseObject& project) {
    // The search function is optional: when it is not set, nothing happens and the cursor stays as
    // it is. The caller already holds the project lock and passes its token on.
    if (const auto& search = application.FileWork().searchMissingPluginFiles) {
      application.BeginWaitCursor();
      search(token, project);
      application.EndWaitCursor();
    }
  };
  s.openInWindow = [&application](const ObjectRef& object) {
    // When the sequence window type cannot be found, the request is dropped silently.
    if (WindowTypeFactory* type = application.GetWindowType(Application::kSequenceType))
      SequenceWindow::OpenFor(*type, object);
  };
  return s;
}
