// The project window frame's project pages: one per open project, the
// current one, and the show requests that open editors in them.

#include <algorithm>

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/editor_profile.h"
#include "model/objects/database_object.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/frame/project_window_frame.h"

namespace {

// The outermost project above the object, the object itself included.
Project* RootProjectOf(DatabaseObject* object) {
  // The walk keeps overwriting root instead of stopping at the first match, so for an object in
  // project B nested in project A the result is A. A null object gives null.
  Project* root = nullptr;
  for (DatabaseObject* o = object; o != nullptr; o = o->GetParent())
    if (o->GetType() == ObjectType::Project) root = static_cast<Project*>(o);
  return root;
}

// Unlike RootProjectOf it stops at the nearest project: for an object in B nested in A it gives B.
Project* FirstProjectAtOrAbove(DatabaseObject* object) {
  for (DatabaseObject* o = object; o != nullptr; o = o->GetParent())
    if (o->GetType() == ObjectType::Project) return static_cast<Project*>(o);
  return nullptr;
}

bool IsOfKind(const EditorProfile* profile, EditorProfileKind kind) {
  return profile != nullptr && profile->Kind() == kind;
}

}  // namespace

ProjectPageEnvironment ProjectWindowFrame::PageEnvironment() const {
  ProjectPageEnvironment page;
  page.buttonSize = env_.buttonSize;
  page.scale = env_.scale;
  page.textPadding = env_.textPadding;
  page.font = env_.font;
  page.profiles = env_.profiles;
  page.metricsChanged = env_.metricsChanged;
  // The page gets a pointer into env_, not a copy, so a page must not outlive its frame.
  page.services = &env_.pages;
  return page;
}

EditorProfile* ProjectWindowFrame::ProfileAt(std::int32_t index) const {
  if (env_.profiles == nullptr || index < 0 || static_cast<std::size_t>(index) >= env_.profiles->Count())
    return nullptr;
  return &env_.profiles->At(static_cast<std::size_t>(index));
}

EditorProfile* ProjectWindowFrame::ArrangementProfile() const { return ProfileAt(settings_.arrangementProfile); }
EditorProfile* ProjectWindowFrame::SoundProfile() const { return ProfileAt(settings_.soundProfile); }

ProjectPage* ProjectWindowFrame::PageOf(const Project* project) const {
  if (project == nullptr) return nullptr;
  for (const auto& page : pages_)
    if (page->GetProject() == project) return page.get();
  return nullptr;
}

// Rebuilds pages_ from the open projects, moving over the pages that already exist so that their
// editors and state survive. Whatever stays in left belongs to a project no longer open.
void ProjectWindowFrame::SyncProjectPages() {
  std::vector<std::unique_ptr<ProjectPage>> kept;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    std::vector<std::unique_ptr<ProjectPage>> left = std::move(pages_);
    pages_.clear();
    // Without a project list the reference binds to this empty vector; the loop then does nothing
    // and all old pages end up closed.
    const std::vector<Project*> none;
    const std::vector<Project*>& projects = env_.openProjects != nullptr ? env_.openProjects->Projects() : none;
    for (Project* project : projects) {
      auto found = std::find_if(left.begin(), left.end(),
                                [project](const auto& page) { return page && page->GetProject() == project; });
      if (found != left.end()) {
        // The move leaves a null entry behind in left, which is why the search above and the loop
        // below test page before using it.
        pages_.push_back(std::move(*found));
        continue;
      }
      auto page = std::make_unique<ProjectPage>(project, PageEnvironment());
      page->Init(kProjectTabId, project->GetName(), tabColor_, this);
      page->Button().rightButton = true;
      page->Button().SetFont(env_.font);
      pages_.push_back(std::move(page));
    }
    // The frame leaves a closing current page while that page still exists, before current_ could
    // point to a destroyed one.
    for (auto& page : left)
      if (page && page.get() == current_) ShowStartPage();
    // kept is declared outside the locked block, so the closed pages are destroyed by kept.clear()
    // after the shared lock is released.
    kept = std::move(left);
    // Connections are rebuilt from scratch, so closed projects drop out and kept ones are not
    // connected twice. A run still pending is dropped because this one has done its work.
    pageSync_.DisconnectFromAll();
    pageSync_.CancelPending();
    if (env_.openProjects != nullptr) pageSync_.ConnectTo(env_.openProjects->Changed);
    for (const auto& page : pages_)
      if (Project* project = page->GetProject()) pageSync_.ConnectTo(project->Detached);
  }
  kept.clear();
  UpdateTabLabels();
}

// Follows the name of the object each page shows now, so it must run again whenever a page shows
// another object; the editor changes below post tabLabels_ for that.
void ProjectWindowFrame::UpdateTabLabels() {
  tabLabels_.DisconnectFromAll();
  tabLabels_.CancelPending();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    for (const auto& page : pages_)
      if (DatabaseObject* shown = page->ShownObject(hold)) {
        tabLabels_.ConnectTo(shown->NameChanged);
        page->Button().SetText(shown->GetName());
      }
  }
  OnResized();
}

void ProjectWindowFrame::SelectPage(ProjectPage* page) {
  if (page == nullptr) {
    ShowStartPage();
    return;
  }
  if (page == current_) return;
  if (current_ != nullptr) current_->SetVisible(false);
  // current_ changes before the calls below because MakeShownObjectCurrent and FollowCurrentEditor
  // read it. PageChanged comes last, so its listeners find the new page and inspector editor in
  // place.
  current_ = page;
  start_.SetVisible(false);
  page->SetVisible(true);
  SetFocusChild(page);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    MakeShownObjectCurrent(hold);
  }
  FollowCurrentEditor();
  PageChanged.Emit();
}

DatabaseObject* ProjectWindowFrame::CurrentlyShown(const LockToken& token) const {
  return current_ != nullptr ? current_->ShownObject(token) : nullptr;
}

void ProjectWindowFrame::MakeShownObjectCurrent(const LockToken& token) {
  DatabaseObject* shown = CurrentlyShown(token);
  if (shown == nullptr || !env_.setCurrentObject) return;
  // Ends the round trip between linked frames: a frame that has just followed the current object
  // finds it already set and does not announce it again.
  if (env_.currentObject && env_.currentObject() == shown) return;
  env_.setCurrentObject(shown);
}

void ProjectWindowFrame::OnCurrentObjectChanged() {
  if (!env_.linkProjectWindows || !env_.linkProjectWindows() || !env_.currentObject) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  DatabaseObject* object = env_.currentObject();
  if (object != nullptr && object != CurrentlyShown(hold)) ShowObject(hold, object);
}

// Only one request is held: a second call before the idle step replaces the object and the mode of
// the first.
void ProjectWindowFrame::RequestShow(DatabaseObject* object, bool selectOnly) {
  showTarget_.Set(object);
  selectOnly_ = selectOnly;
  show_.Post();
}

void ProjectWindowFrame::RequestCreation(Project* project) {
  pendingCreation_.Set(project);
  creation_.Post();
}

void ProjectWindowFrame::OnCreateProject() {
  creation_.CancelPending();
  if (pendingCreation_.Get() != nullptr && env_.pages.createProject) env_.pages.createProject(pendingCreation_, *this);
  pendingCreation_.Reset();
}

void ProjectWindowFrame::OnShowRequest() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  auto* target = static_cast<DatabaseObject*>(showTarget_.Get());
  // Cleared before anything is shown, so a request made while showing is not wiped afterwards.
  showTarget_.Reset();
  if (target == nullptr) return;
  if (selectOnly_) {
    if (ProjectPage* page = PageOf(FirstProjectAtOrAbove(target))) SelectPage(page);
    return;
  }
  ShowObject(hold, target);
}

void ProjectWindowFrame::ShowObject(LockToken& token, DatabaseObject* object) {
  ProjectPage* page = PageOf(RootProjectOf(object));
  // This also catches a null object, which has no root project and so no page, before GetType is
  // called on it below.
  if (page == nullptr) return;
  // Kept only for the comparison at the end; it is not dereferenced after the editor may have
  // changed.
  const DatabaseObject* before = page->ShownObject(token);
  const ObjectType type = object->GetType();
  if (type == ObjectType::Arrangement || type == ObjectType::Sound) {
    OpenEditor(token, object, *page);
  } else if (page->Editor() != nullptr) {
    ReleaseEditorOf(*page);
    page->CloseEditor();
    FollowCurrentEditor();
    tabLabels_.Post();
  }
  // SelectPage announces the shown object itself but returns early for the current page, so that
  // case announces it here, and only if it changed.
  if (page != current_)
    SelectPage(page);
  else if (page->ShownObject(token) != before)
    MakeShownObjectCurrent(token);
}

void ProjectWindowFrame::OpenEditor(LockToken& token, DatabaseObject* object, ProjectPage& page) {
  if (object == nullptr) {
    if (page.Editor() == nullptr) return;
    ReleaseEditorOf(page);
    page.CloseEditor();
    FollowCurrentEditor();
    tabLabels_.Post();
    return;
  }
  // The profile stays null when the setting is out of range or names the wrong kind, such as a
  // sound profile for an arrangement; the page is then asked to open the editor without one.
  EditorProfile* profile = nullptr;
  if (object->GetType() == ObjectType::Arrangement && IsOfKind(ArrangementProfile(), EditorProfileKind::kArrangement))
    profile = ArrangementProfile();
  else if (object->GetType() == ObjectType::Sound && IsOfKind(SoundProfile(), EditorProfileKind::kSound))
    profile = SoundProfile();
  // The inspector and the EditorLeaving listeners must let go before the page can replace its
  // editor.
  ReleaseEditorOf(page);
  if (page.OpenEditor(token, object, profile)) tabLabels_.Post();
  // Runs even if opening failed, since the release above may have emptied the inspector; it takes
  // whatever editor the current page has now.
  FollowCurrentEditor();
}

void ProjectWindowFrame::FollowCurrentEditor() {
  EditorView* editor = current_ != nullptr ? current_->Editor() : nullptr;
  if (trackInspector_.Editor() != editor) trackInspector_.SetEditor(editor);
}

void ProjectWindowFrame::ReleaseEditorOf(ProjectPage& page) {
  if (page.Editor() == nullptr) return;
  if (trackInspector_.Editor() == page.Editor()) trackInspector_.SetEditor(nullptr);
  // Valid only during the Emit; listeners must read LeavingEditor inside their handler, as it is
  // null again afterwards.
  leavingEditor_ = page.Editor();
  EditorLeaving.Emit();
  leavingEditor_ = nullptr;
}

int ProjectWindowFrame::OnDragOver(WidgetEvent& event, bool drop, int /*allowedEffects*/) {
  constexpr int kRefuse = 0;
  constexpr int kMove = 1;
  for (const auto& page : pages_) {
    const Rect tab = page->Button().RectRef();
    // The right and bottom edges are excluded, so a point where two tabs touch belongs to just one
    // of them.
    if (event.x < tab.x || event.x >= tab.Right() || event.y < tab.y || event.y >= tab.Bottom()) continue;
    if (!drop) {
      SetDropHighlight(this, tab, kTextColor);
      SelectPage(page.get());
    }
    return kMove;
  }
  OnDragLeave();
  return kRefuse;
}

void ProjectWindowFrame::OnDragLeave() {
  // The owner test leaves a highlight set by another widget alone, and the width test skips
  // clearing one that is already empty.
  if (Highlight().Owner() == this && Highlight().Area().width > 0) SetDropHighlight(this, {}, kTextColor);
}
