#include "pages/project/project_page.h"

#include <algorithm>

#include "editor/view/editor_view.h"
#include "model/project/project.h"
#include "pages/project/editor_profile_choice.h"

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

ProjectPage::ProjectPage(Project* project, ProjectPageEnvironment environment) : env_(std::move(environment)) {
  id = kElementId;
  header_.SetParent(this);
  panels_.SetParent(this);
  SetFocusChild(&panels_);
  project_.Set(project);
}

ProjectPage::~ProjectPage() {
  relayout.CancelPending();
  // The detached header and container are members; the editor goes first.
  editor_.reset();
}

Project* ProjectPage::GetProject() const { return static_cast<Project*>(project_.Get()); }

DatabaseObject* ProjectPage::ShownObject(const LockToken& token) const {
  if (editor_ != nullptr) {
    if (DatabaseObject* object = editor_->GetSubject(token)) return object;
  }
  return GetProject();
}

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
  editor_->SetObject(token, object);
  if (profile == nullptr && env_.profiles != nullptr) {
    EditorSetting setting;
    setting.kind = editor_->GetProfileKind();
    setting.embedded = editor_->IsEmbedded();
    setting.nested = editor_->IsNested();
    profile = ChoosePageEditorProfile(*env_.profiles, setting);
  }
  if (profile != nullptr) editor_->SetProfile(profile);
  relayout.Post();
  return true;
}

void ProjectPage::CloseEditor() {
  if (editor_ == nullptr) return;
  editor_.reset();
  header_.SetParent(this);
  panels_.SetParent(this);
  SetFocusChild(&panels_);
  relayout.Post();
}

void ProjectPage::OnShown(bool shown) {
  if (!shown) relayout.CancelPending();
}

void ProjectPage::OnResized() {
  relayout.CancelPending();
  const Rect& r = RectRef();
  if (editor_ != nullptr) {
    editor_->SetRect({0, 0, r.width, r.height});
    return;
  }
  const std::int32_t buttonSize = env_.buttonSize ? env_.buttonSize() : 21;
  const double scale = env_.scale ? env_.scale() : 1.0;
  const PanelModeRects rects = LayOutPanelMode(r.width, r.height, buttonSize, scale);
  header_.SetRect(rects.header);
  panels_.SetRect(rects.panels);
}
