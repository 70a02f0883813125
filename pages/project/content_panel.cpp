#include "pages/project/content_panel.h"

#include "core/catalogue/text_catalogue.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "pages/project/content_commands.h"
#include "pages/project/object_list_services.h"
#include "pages/project/page_menu.h"
#include "pages/project/project_page_services.h"
#include "gui/windows/popup_menu.h"

namespace {

constexpr std::uint32_t kContentLabelTextId = 65607;  // project.contentmenu.label

std::wstring ContentLabel() {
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
  if (newSubject)
    if (DatabaseObject* project = List().SubjectObject()) ExpandMissingSoundFolders(*project);
  OnListSelectionChanged();
}

void ContentPanel::ExpandMissingSoundFolders(DatabaseObject& project) {
  bool expanded = false;
  for (DatabaseObject* sound = project.FindFirst(ObjectType::Sound); sound != nullptr;
       sound = DatabaseObject::FindNext(&project, sound)) {
    if (!sound->IsMissing() || sound->GetParent() == &project) continue;
    for (DatabaseObject* up = sound->GetParent(); up != nullptr && up != &project; up = up->GetParent()) {
      if (up->IsExpanded(&List())) break;
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      up->SetExpanded(&List(), true);
      expanded = true;
    }
  }
  if (expanded) List().RefreshRows();
}

void ContentPanel::OnListSelectionChanged() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  SelectFocusRowWhenNoneIs();
}

bool ContentPanel::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  if (press) return true;
  if (!click) return false;
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  if (sender != nullptr && sender->id == kMenuButtonId) ShowContentMenu();
  return true;
}

void ContentPanel::ShowContentMenu() {
  Widget* focus = &List();
  while (focus->FocusChild() != nullptr) focus = focus->FocusChild();
  focus->SetFocus();
  const int chosen = ShowPageMenu(MenuButton(), [](PopupMenu& menu) { BuildContentMenu(menu); });
  if (chosen != 0 && !ExecuteContentCommand(chosen)) RouteCommand(chosen);
}

bool ContentPanel::ExecuteContentCommand(int commandId) {
  if (commandId != content_command::kNewFolder) return false;
  NewFolder();
  return true;
}

void ContentPanel::NewFolder() {
  const ObjectListServices* services = Services();
  ObjectRef project;
  ObjectRef folder;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* root = List().SubjectProject();
    if (root == nullptr) return;
    project.Set(root);
    auto* made = new Folder();
    made->SetName(hold, L"New folder");
    folder.Set(made);
  }
  const bool accepted = services != nullptr && services->editProperties && services->editProperties(project, folder);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* made = static_cast<DatabaseObject*>(folder.Get());
  auto* root = static_cast<DatabaseObject*>(project.Get());
  if (made == nullptr) return;
  if (accepted && root != nullptr) {
    made->AttachChild(hold, *root, nullptr);
    List().SelectObject(made);
    SelectFocusRowWhenNoneIs();
    return;
  }
  DiscardObject(hold, made, root);
}
