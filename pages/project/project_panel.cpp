#include "pages/project/project_panel.h"

#include <cmath>

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/drag_helper.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "pages/project/add_object_in_dialog.h"
#include "pages/project/object_command_ids.h"
#include "pages/project/project_page.h"
#include "pages/project/project_page_services.h"

namespace {

constexpr std::uint8_t kBandAlpha = 208;

}  // namespace

ProjectPanelList::ProjectPanelList(std::uint32_t types) {
  typeMask = types;
  refreshCallback.Post();
  showStickies = true;
  dragReorder = true;
  list.multiSelect = true;
}

ProjectPanelList::~ProjectPanelList() { selectionChanged.Close(); }

int ProjectPanelList::OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) {
  if (dragHelper != nullptr && !dragHelper->Files().empty()) return 8;
  return ObjectListView::OnDragOver(event, drop, allowedEffects);
}

void ProjectPanelList::OnCurrentObjectChanged() { selectionChanged.Emit(); }

DatabaseObject* ProjectPanelList::FocusObject() const {
  const auto& rows = list.Rows();
  const std::int32_t row = list.FocusRow();
  if (row < 0 || row >= static_cast<std::int32_t>(rows.size())) return nullptr;
  return static_cast<DatabaseObject*>(rows[static_cast<std::size_t>(row)].data);
}

DatabaseObject* ProjectPanelList::SubjectProject() const {
  DatabaseObject* root = SubjectObject();
  while (root != nullptr && root->GetType() != ObjectType::Project) root = root->GetParent();
  return root;
}

const ObjectListServices* ProjectPanelList::Services() const {
  auto* panel = dynamic_cast<ProjectPanel*>(Parent());
  return panel != nullptr ? panel->Services() : nullptr;
}

bool ProjectPanelList::ExecuteObjectCommand(int commandId, const SelectedObjectList* selection) {
  const ObjectListServices* services = Services();
  switch (commandId) {
    case object_command::kDelete:
      if (selection != nullptr) DeleteSelection(*selection);
      return true;
    case object_command::kMoveToNewFolder: {
      if (selection == nullptr || services == nullptr) return true;
      DatabaseObject* folder = MoveObjectsToNewFolder(*selection, services->editProperties);
      if (folder == nullptr) return true;
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      folder->SetExpanded(this, true);
      SelectObject(folder);
      return true;
    }
    case object_command::kSortAlphabetically:
      if (selection != nullptr) {
        ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
        SortObjectsAlphabetically(hold, *selection);
      }
      return true;
    case object_command::kProperties:
      EditProperties(FocusObject());
      return true;
    case object_command::kStickieNote:
      if (services != nullptr && services->openStickieNote) {
        ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
        if (DatabaseObject* object = FocusObject()) services->openStickieNote(object);
      }
      return true;
    default:
      return false;
  }
}

void ProjectPanelList::DeleteSelectedRows() {
  SelectedObjectList selection;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    GetSelectedObjects(hold, selection, false);
  }
  ExecuteObjectCommand(object_command::kDelete, &selection);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  selection.clear();
}

void ProjectPanelList::DeleteSelection(const SelectedObjectList& selection) {
  if (const ObjectListServices* services = Services()) DeleteObjects(selection, services->askDelete);
}

void ProjectPanelList::EditProperties(DatabaseObject* object) {
  const ObjectListServices* services = Services();
  if (object == nullptr || services == nullptr || !services->editProperties) return;
  ObjectRef project;
  ObjectRef target;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    project.Set(object->GetProject());
    target.Set(object);
  }
  services->editProperties(project, target);
}

ProjectPanelPlan PlanProjectPanel(std::int32_t width, std::int32_t height, std::int32_t buttonSize, double scale) {
  const std::int32_t b = buttonSize;
  const std::int32_t m = b * 5 / 18;
  const auto info = static_cast<std::int32_t>(std::trunc(b + 140 * scale));
  ProjectPanelPlan plan;
  plan.button = {m, m, width - 2 * m, b};
  plan.list = {m, b + 3 * m, width - 2 * m, height - b - 4 * m - info};
  plan.info = {0, height - info, width, info};
  return plan;
}

ProjectPanel::ProjectPanel(const ProjectPageEnvironment& environment, std::unique_ptr<ProjectPanelList> list,
                           std::int32_t buttonId, const std::wstring& label)
    : env_(environment), list_(std::move(list)), infoPanel_(environment) {
  menuButton_.InitWithLabel(buttonId, label, this);
  menuButton_.image = nullptr;
  menuButton_.textAlign = 0;  // centred
  list_->skin = &ProgramSkin();
  list_->font = environment.font;
  if (environment.services != nullptr) list_->dragHelper = environment.services->shellDrag;
  list_->SetParent(this);
  infoPanel_.SetParent(this);
  SetFocusChild(list_.get());
  selectionListener_.ConnectTo(list_->selectionChanged);
}

ProjectPanel::~ProjectPanel() {
  selectionListener_.DisconnectFromAll();
  selectionListener_.CancelPending();
  infoPanel_.Detach();
  list_->Detach();
  menuButton_.Detach();
}

const ObjectListServices* ProjectPanel::Services() const {
  return env_.services != nullptr ? &env_.services->objectLists : nullptr;
}

void ProjectPanel::OnFocusChanged(bool) { InvalidateAll(); }

void ProjectPanel::OnResized() {
  const std::int32_t b = env_.ButtonSize();
  const ProjectPanelPlan plan = PlanProjectPanel(RectRef().width, RectRef().height, b, env_.Scale());
  menuButton_.font = env_.font;
  if (menuButton_.contentInsets[0] != b / 2 || menuButton_.contentInsets[2] != b / 2)
    menuButton_.SetHorizontalPadding(b / 2, b / 2);
  menuButton_.SetRect(plan.button);
  list_->SetRect(plan.list);
  infoPanel_.SetRect(plan.info);
}

void ProjectPanel::Paint(Painter& painter, const Rect& clip) {
  const std::int32_t b = env_.ButtonSize();
  const ProjectPanelPlan plan = PlanProjectPanel(RectRef().width, RectRef().height, b, env_.Scale());
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  ShadeSet shades;
  MakeColorShades(shades, panel);
  const std::int32_t bandBottom = b + 2 * plan.button.y;
  painter.FillRectClipped({0, 0, RectRef().width, bandBottom}, shades[2], kBandAlpha, clip);
  painter.FillRectClipped({0, bandBottom, RectRef().width, plan.info.y - bandBottom}, panel, kBandAlpha, clip);
  if (!IsFocused()) return;
  const ColorValue frame = ResolveThemeColor(ThemeColorRef(ThemePalette::kSelection));
  const Rect& l = plan.list;
  const Rect outer{l.x - 2, l.y - 2, l.width + 4, l.height + 4};
  painter.FillSolidRect({outer.x, outer.y, outer.width, 2}, frame, clip);
  painter.FillSolidRect({outer.x, outer.Bottom() - 2, outer.width, 2}, frame, clip);
  painter.FillSolidRect({outer.x, outer.y, 2, outer.height}, frame, clip);
  painter.FillSolidRect({outer.Right() - 2, outer.y, 2, outer.height}, frame, clip);
}

bool ProjectPanel::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  if (press) return true;
  if (!click) return false;
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  if (sender == &menuButton_) ShowMenu();
  return true;
}

void ProjectPanel::OnListSelectionChanged() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  SelectFocusRowWhenNoneIs();
}

void ProjectPanel::FocusList() {
  Widget* focus = list_.get();
  while (focus->FocusChild() != nullptr) focus = focus->FocusChild();
  focus->SetFocus();
}

void ProjectPanel::ExpandFoldersOfMissing(DatabaseObject& root, ObjectType type) {
  bool expanded = false;
  for (DatabaseObject* object = root.FindFirst(type); object != nullptr; object = DatabaseObject::FindNext(&root, object)) {
    if (!object->IsMissing()) continue;
    for (DatabaseObject* up = object->GetParent(); up != nullptr && up != &root; up = up->GetParent()) {
      if (up->IsExpanded(list_.get())) break;
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      up->SetExpanded(list_.get(), true);
      expanded = true;
    }
  }
  if (expanded) list_->RefreshRows();
}

void ProjectPanel::NewFolder(FolderParent parentOf) {
  AddNewObject(
      [](LockToken& token) -> DatabaseObject* {
        auto* folder = new Folder();
        folder->SetName(token, L"New folder");
        return folder;
      },
      parentOf);
}

void ProjectPanel::AddNewObject(ObjectMaker make, FolderParent parentOf) {
  const ObjectListServices* services = Services();
  NewObjectRoad road;
  road.findProject = [this](LockToken&) { return list_->SubjectProject(); };
  road.make = make;
  road.parentOf = parentOf;
  road.added = [this](LockToken&, DatabaseObject& added) {
    list_->SelectObject(&added);
    SelectFocusRowWhenNoneIs();
  };
  AddObjectInDialog(road, services != nullptr ? services->editProperties : ObjectPropertiesEditor());
}

void ProjectPanel::SelectFocusRowWhenNoneIs() {
  ListControl& rows = list_->list;
  if (rows.SelectedCount() == 0 && rows.FocusRow() >= 0 && rows.FocusRow() < rows.RowCount())
    rows.SelectRow(rows.FocusRow(), false);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  infoPanel_.SetObject(hold, list_->FocusObject(), true);
}

bool ProjectPanel::ShowPageProject(LockToken& token, bool& newSubject) {
  newSubject = false;
  ProjectPage* page = FindEnclosingProjectPage(this);
  Project* project = page != nullptr ? page->GetProject() : nullptr;
  if (project == nullptr) return false;
  if (list_->SubjectObject() == project) {
    list_->RefreshRows();
    return true;
  }
  list_->SetObject(token, project);
  newSubject = true;
  return true;
}
