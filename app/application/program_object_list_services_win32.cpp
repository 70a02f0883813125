#include <windows.h>

#include "app/application/program_page_services.h"
#include "app/application/program_properties_dialogs.h"
#include "core/project_lock.h"
#include "gui/windows/folder_browser_dialog.h"
#include "gui/windows/message_dialog.h"
#include "model/objects/database_object.h"
#include "model/project/project_settings.h"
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
  return RunModalDialog(dialog) == kYes;
}

std::wstring BrowseFolder(const std::wstring& title, const std::wstring& start) {
  FolderBrowserDialog dialog;
  dialog.title = title;
  dialog.folder = start;
  return RunModalDialog(dialog) == 1 ? dialog.folder : std::wstring();
}

}  // namespace

ObjectListServices ProgramObjectListServices(Application& /*application*/) {
  ObjectListServices s;
  s.askDelete = &AskYesNoWarning;
  s.editProperties = [](const ObjectRef& root, const ObjectRef& object) {
    return EditPropertiesInProgram(root, object, nullptr);
  };
  s.browseFolder = &BrowseFolder;
  s.projectRootPath = [] { return ProjectRootPath(); };
  s.documentsFolder = [] { return DocumentsFolderPath(); };
  s.openStickieNote = &OpenStickieNote;
  return s;
}
