/*
 * Connects the content list with its menu button and the page's project. Showing the panel binds
 * the list to the project, and the button's menu runs New Folder here and routes other choices on.
 */
#include "pages/project/content_panel.h"

#include "core/catalogue/text_catalogue.h"
#include "model/project/project.h"
#include "pages/project/content_commands.h"
#include "pages/project/object_list_services.h"
#include "pages/project/page_menu.h"
#include "pages/project/project_page_services.h"
#include "gui/windows/popup_menu.h"

namespace {

constexpr std::uint32_t kContentLabelTextId = 65607;  // project.contentmenu.label

std::wstring ContentLabel() {
  // Falls back to a fixed English label when the catalogue has no text.
  std::wstring text = GetText(kContentLabelTextId);
  return text.empty() ? L"Content" : text;
}

}  // namespace

ContentPanel::ContentPanel(const ProjectPageEnvironment& environment)
    : ProjectPanel(environment, std::make_unique<ContentList>(), kMenuButtonId, ContentLabel()) {
  id = kElementId;
}

ContentPanel::~ContentPanel() = default;

void ContentPanel::OnShown(bool shown) {
  if (!shown) return;
  bool newSubject = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (!ShowPageProject(hold, newSubject)) return;
  }
  // Only a newly bound project gets its folders opened, so showing the same one again leaves the
  // user's folded tree alone.
  if (newSubject)
    if (DatabaseObject* project = List().SubjectObject()) ExpandFoldersOfMissing(*project, ObjectType::Sound);
  OnListSelectionChanged();
}

void ContentPanel::ShowContentMenu() {
  FocusList();
  const int chosen = ShowPageMenu(MenuButton(), [](PopupMenu& menu) { BuildContentMenu(menu); });
  if (chosen != 0 && !ExecuteContentCommand(chosen)) RouteCommand(chosen);
}

bool ContentPanel::ExecuteContentCommand(int commandId) {
  if (commandId != content_command::kNewFolder) return false;
  // The project itself is the parent, so the folder goes to the top level whatever is selected.
  NewFolder([](LockToken&, DatabaseObject& project) { return &project; });
  return true;
}
