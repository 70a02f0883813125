/*
 * Switches a project's page between two sets of children: the header with the panels, or a single
 * editor view. The presence of editor_ is the mode, and painting, layout, drops and commands
 * branch on it. Switching posts relayout, which ends in OnResized, and the first paint after
 * opening an editor posts snapshot. Signals arrive through four callbacks holding a raw pointer to
 * the page, so the destructor has to silence them. Model reads take the shared lock for as short a
 * stretch as they need, and project commands run after it is released.
 */
#include "pages/project/project_page.h"

#include <algorithm>
#include <utility>

#include "core/files/path_utils.h"
#include "editor/view/editor_view.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/dropdown/drop_down_button.h"
#include "gui/painter/painter.h"
#include "gui/views/drag_helper.h"
#include "gui/views/file_menu_items.h"
#include "model/project/project.h"
#include "pages/project/editor_profile_choice.h"
#include "storage/databases/file_write_time.h"
#include "storage/imagecache/project_image_cache.h"

namespace {

constexpr int kDropNone = 0;
constexpr int kDropCopy = 2;
constexpr int kDropLink = 4;
// HandleCommand forwards this range with both ends included, so a new project command has to lie
// inside it or move an end.
constexpr int kFirstProjectCommand = 32919;  // Project Properties
constexpr int kSaveProjectCommand = 32921;
constexpr int kLastProjectCommand = 32926;  // Close Project
constexpr int kHeaderLineDarkening = 96;
constexpr std::uint32_t kActivityFlashMs = 1000;

// The facts the grey rules know without the program: a project is open
// (this one), and nothing else.
class PageOnlyFacts final : public FileMenuFacts {
 public:
  bool AnyProjectOpen() override { return true; }
  bool EngineHoldsArrangement() override { return false; }
  bool HasTimeSelection(const Sound&) override { return false; }
};

}  // namespace

int ShellDropEffect(bool ctrl, int allowedEffects) {
  // Without Ctrl, allowed effects of 6 contain the link bit and give link; 2 lacks it and gives
  // copy.
  return ctrl || (allowedEffects & kDropLink) == 0 ? kDropCopy : kDropLink;
}

// The id is the sole proof of the type before the cast, so no other widget class may use
// kElementId.
ProjectPage* FindEnclosingProjectPage(Widget* widget) {
  for (Widget* w = widget != nullptr ? widget->Parent() : nullptr; w != nullptr; w = w->Parent())
    if (w->id == ProjectPage::kElementId) return static_cast<ProjectPage*>(w);
  return nullptr;
}

ProjectPage* FindProjectPage(Widget* widget) {
  if (widget == nullptr) return nullptr;
  for (Widget* child = widget->Children().First(); child != nullptr; child = widget->Children().Next(child))
    if (child->id == ProjectPage::kElementId) return static_cast<ProjectPage*>(child);
  return nullptr;
}

// With a button size of 36, spacing is 10 and both header height and inset are 56. A page of 1000
// by 700 at scale 1 then puts the panels at 56, 66 with a size of 888 by 624. Smaller pages keep
// the 600 by 400 minimum, so the panels may reach past the page's edge.
PanelModeRects LayOutPanelMode(std::int32_t width, std::int32_t height, std::int32_t buttonSize, double scale) {
  const std::int32_t spacing = buttonSize * 5 / 18;
  const std::int32_t headerHeight = buttonSize + 2 * spacing;
  const std::int32_t inset = buttonSize + 2 * spacing;
  PanelModeRects rects;
  rects.header = {0, 0, width, headerHeight};
  rects.panels = {inset, headerHeight + 10, std::max(width - 2 * inset, static_cast<std::int32_t>(600 * scale)),
                  std::max(height - headerHeight - 20, static_cast<std::int32_t>(400 * scale))};
  return rects;
}

// The header and panels are constructed from env_, which is declared before them and so is already
// filled when they read it.
ProjectPage::ProjectPage(Project* project, ProjectPageEnvironment environment) : env_(std::move(environment)) {
  id = kElementId;
  header_.SetParent(this);
  panels_.SetParent(this);
  SetFocusChild(&panels_);
  project_.Set(project);
  if (project != nullptr) activity.ConnectTo(project->Activity);
}

ProjectPage::~ProjectPage() {
  // Disconnecting comes before cancelling, so that no signal can post again after the pending call
  // is dropped. A late call would reach the destroyed page through the callback's pointer.
  relayout.DisconnectFromAll();
  relayout.CancelPending();
  repaint.DisconnectFromAll();
  repaint.CancelPending();
  activity.DisconnectFromAll();
  activity.CancelPending();
  snapshot.DisconnectFromAll();
  snapshot.CancelPending();
  // The detached header and container are members; the editor goes first.
  editor_.reset();
}

Project* ProjectPage::GetProject() const { return static_cast<Project*>(project_.Get()); }

// An editor that has no subject also falls through to the project. The result may still be null
// when the page has no project.
DatabaseObject* ProjectPage::ShownObject(const LockToken& token) const {
  if (editor_ != nullptr) {
    if (DatabaseObject* object = editor_->GetSubject(token)) return object;
  }
  return GetProject();
}

// The first call swaps the panel children for a new editor; later calls reuse it. When the same
// object is already shown, a profile passed in is ignored.
bool ProjectPage::OpenEditor(LockToken& token, DatabaseObject* object, EditorProfile* profile) {
  if (editor_ == nullptr) {
    header_.Detach();
    panels_.Detach();
    editor_ = std::make_unique<EditorView>(false);
    editor_->SetParent(this);
    SetFocusChild(editor_.get());
  } else if (editor_->GetSubject(token) == object) {
    return false;
  }
  // The object goes in before the profile is chosen, because the choice below asks the editor for
  // its profile kind.
  editor_->SetObject(token, object);
  if (profile == nullptr && env_.profiles != nullptr) {
    EditorSetting setting;
    setting.kind = editor_->GetProfileKind();
    setting.embedded = editor_->IsEmbedded();
    setting.nested = editor_->IsNested();
    profile = ChoosePageEditorProfile(*env_.profiles, setting);
  }
  // With neither a given profile nor one from the list, the editor keeps whatever profile it has.
  if (profile != nullptr) editor_->SetProfile(profile);
  relayout.Post();
  editorOpened_ = true;
  return true;
}

void ProjectPage::CloseEditor() {
  if (editor_ == nullptr) return;
  // The editor is destroyed before the header and panels are attached again, the reverse of the
  // order in OpenEditor.
  editor_.reset();
  header_.SetParent(this);
  panels_.SetParent(this);
  SetFocusChild(&panels_);
  relayout.Post();
}

void ProjectPage::OnShown(bool shown) {
  // Dropping the old connections first keeps a repeated call from connecting twice. The activity
  // callback is left alone, so the tab can flash while the page is hidden.
  relayout.DisconnectFromAll();
  repaint.DisconnectFromAll();
  if (!shown) {
    relayout.CancelPending();
    repaint.CancelPending();
    return;
  }
  if (env_.metricsChanged != nullptr) relayout.ConnectTo(*env_.metricsChanged);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (Project* project = GetProject()) repaint.ConnectTo(project->LayoutChanged);
}

void ProjectPage::Paint(Painter& painter, const Rect& clip) {
  // The picture is taken once the editor's first paint is on the screen.
  if (std::exchange(editorOpened_, false) && editor_ != nullptr) snapshot.Post();
  if (editor_ != nullptr) {
    DropDownSelector::Paint(painter, clip);
    return;
  }
  const Rect& r = RectRef();
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  // In panel mode the page fills just the area below the header: a dark line one pixel high, then
  // the panel colour.
  const std::int32_t below = header_.RectRef().height;
  painter.FillSolidRect({0, below, r.width, 1}, DarkenColor(panel, kHeaderLineDarkening), clip);
  painter.FillSolidRect({0, below + 1, r.width, r.height - below - 1}, panel, clip);
}

// Runs on the project's Activity signal and then on the tick until the flash has faded.
// PaintOverButton reads the level stored at the end.
void ProjectPage::OnActivity() {
  Button().InvalidateAll();
  const ProjectPageServices* services = env_.services;
  const std::uint32_t now = services != nullptr && services->milliseconds ? services->milliseconds() : 0;
  std::int32_t level = 0;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    Project* project = GetProject();
    if (project != nullptr && project->IsActive()) {
      // Unsigned subtraction stays right when the millisecond counter wraps past zero between the
      // two times.
      const std::uint32_t elapsed = now - project->GetActivityTime();
      // The level falls in a straight line: 250 ms after the activity it is 75, at 999 ms it is 1,
      // and from 1000 ms on it is 0.
      if (elapsed < kActivityFlashMs) level = 100 - static_cast<std::int32_t>(elapsed * 100 / kActivityFlashMs);
      if (level == 0) project->ClearActive();
    }
  }
  Signal* tick = services != nullptr ? services->tick : nullptr;
  if (tick != nullptr) {
    // The tick is connected on the step from zero to a level, so fresh activity during a flash
    // does not connect it again. It is dropped at zero, so an idle page does no timer work.
    if (level != 0 && activityLevel_ == 0) activity.ConnectTo(*tick);
    if (level == 0) activity.DisconnectFrom(*tick);
  }
  activityLevel_ = level;
}

void ProjectPage::TakeSnapshot() {
  const ProjectPageServices* services = env_.services;
  ProjectImageCache* cache = ProjectImageCache::Current();
  if (editor_ == nullptr || services == nullptr || !services->captureScreen || cache == nullptr) return;
  std::wstring path;
  {
    // The path is copied under the lock, which is released before the file access and the screen
    // capture. A project without a path has no key in the cache and is skipped.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (const Project* project = GetProject()) path = project->GetFilePath();
  }
  if (path.empty()) return;
  const std::uint64_t written = FileWriteTimeOrZero(path);
  // A write time equal to the stored one counts as current, so reopening an editor on an unchanged
  // file captures nothing.
  if (written == 0 || written <= static_cast<std::uint64_t>(cache->GetStoredWriteTime(path))) return;
  Bitmap picture;
  if (services->captureScreen(picture) && !picture.IsEmpty()) cache->Store(path, true, picture);
}

void ProjectPage::PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip) {
  if (activityLevel_ <= 0) return;
  const ColorValue color = ResolveThemeColor(button.IsSelected() ? button.selectedColor : button.color);
  // The level from 0 to 100 becomes an opacity from 0 to 255; 50 gives 127.
  painter.FillRectClipped(button.Face(), color, static_cast<std::uint8_t>(activityLevel_ * 255 / 100), clip);
}

bool ProjectPage::BuildFileMenu(MenuBuilder& menu) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Project* project = GetProject();
  if (project == nullptr) return false;
  PageOnlyFacts pageOnly;
  FileMenuFacts* facts = env_.services != nullptr && env_.services->fileMenuFacts != nullptr
                             ? env_.services->fileMenuFacts
                             : &pageOnly;
  // The lock is held while the items are added, since they are built from the live project. The
  // fallback facts live on this stack frame, so they must not be kept beyond the call.
  AddFileMenuItems(menu, hold, project, *facts);
  return true;
}

bool ProjectPage::HandleCommand(int commandId) {
  if (commandId == ProjectPageHeader::kFileMenuId) {
    if (editor_ == nullptr) header_.ShowMenu(commandId);
    // The id counts as handled in editor mode too, although the detached header shows no menu
    // then.
    return true;
  }
  if (commandId < kFirstProjectCommand || commandId > kLastProjectCommand) return false;
  // The reference carries the project past the end of the lock, so the command runs without this
  // function holding it.
  ObjectRef project;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    project.SetTarget(hold, GetProject());
  }
  if (project.Get() != nullptr && env_.services != nullptr && env_.services->projectCommand) {
    // Saving lets messages through, which may close the page meanwhile.
    const std::weak_ptr<bool> alive = alive_;
    env_.services->projectCommand(commandId, project);
    // The alive test has to come before editor_, which is a member of a page that may already be
    // gone.
    if (commandId == kSaveProjectCommand && !alive.expired() && editor_ != nullptr) snapshot.Post();
  }
  return true;
}

int ProjectPage::OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) {
  const ProjectPageServices* services = env_.services;
  DragHelper* drag = services != nullptr ? services->shellDrag : nullptr;
  // Files are taken in panel mode alone; an editor, a missing drag helper or an empty file list
  // refuses the drag.
  if (editor_ != nullptr || drag == nullptr || drag->Files().empty()) return kDropNone;
  const int effect = ShellDropEffect((event.flags & kEventCtrl) != 0, allowedEffects);
  // While the drag hovers, the effect is answered without touching the lock or the project.
  if (!drop) return effect;
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  Project* project = GetProject();
  if (project == nullptr || !services->importDroppedFile) return kDropNone;
  if (services->beginWait) services->beginWait();
  {
    // One exclusive hold spans all the files, and the block ends it before endWait runs.
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    for (const std::wstring& path : drag->Files())
      services->importDroppedFile(exclusive, *project, path, effect == kDropCopy);
  }
  if (services->endWait) services->endWait();
  return effect;
}

void ProjectPage::OnResized() {
  // This call does the work a posted relayout would do, so a pending one is dropped.
  relayout.CancelPending();
  const Rect& r = RectRef();
  if (editor_ != nullptr) {
    editor_->SetRect({0, 0, r.width, r.height});
    return;
  }
  const PanelModeRects rects = LayOutPanelMode(r.width, r.height, env_.ButtonSize(), env_.Scale());
  header_.SetRect(rects.header);
  panels_.SetRect(rects.panels);
}
