/*
 * Fills the middle of a project page with one panel for a project without a file path, two lists
 * side by side for one with a path, and nothing without a project. OnShown connects the rebuild
 * callback to the project's signals and then calls Rebuild, which compares the project's state
 * with the panels that exist and creates or drops only what differs. The two lists are created and
 * dropped together, so testing content_ answers for both.
 */
#include "pages/project/device_panel.h"

#include <algorithm>

#include "core/project_lock.h"
#include "gui/painter/outer_shadow.h"
#include "model/project/project.h"
#include "pages/project/content_panel.h"
#include "pages/project/device_panel_list.h"
#include "pages/project/new_project_panel.h"
#include "pages/project/project_page.h"

// For 1200 by 800, button size 36 and scale 1, the gap s is 10 and the panels are 780 high. The
// single panel is 640 wide at x 280; the two lists are 480 wide at x 115 and 605. At width 800 the
// lists shrink to 385 each, at x 10 and 405.
DevicePanelPlan PlanDevicePanel(std::int32_t width, std::int32_t height, std::int32_t buttonSize, double scale) {
  const std::int32_t s = buttonSize * 5 / 18;
  const std::int32_t panelHeight = height - 2 * s;
  DevicePanelPlan plan;
  const std::int32_t single = std::min(static_cast<std::int32_t>(640 * scale), width - 2 * s);
  plan.newProject = {(width - single) / 2, s, single, panelHeight};
  const std::int32_t half = std::min(static_cast<std::int32_t>(480 * scale), (width - 3 * s) / 2);
  const std::int32_t x = (width - 2 * half - s) / 2;
  plan.content = {x, s, half, panelHeight};
  plan.devices = {x + half + s, s, half, panelHeight};
  return plan;
}

DevicePanel::DevicePanel(const ProjectPageEnvironment& environment) : env_(environment) {}

DevicePanel::~DevicePanel() {
  // The callback holds a pointer to this panel, so no connected or queued call may remain once
  // destruction starts.
  rebuild.DisconnectFromAll();
  rebuild.CancelPending();
}

void DevicePanel::Rebuild() {
  rebuild.CancelPending();
  bool isNew = false;
  bool hasFile = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    ProjectPage* page = FindEnclosingProjectPage(this);
    const Project* project = page != nullptr ? page->GetProject() : nullptr;
    // Without a project both flags stay false and all panels are dropped; they are never both
    // true.
    isNew = project != nullptr && project->GetFilePath().empty();
    hasFile = project != nullptr && !project->GetFilePath().empty();
  }
  if (!hasFile && content_ != nullptr) {
    content_.reset();
    devices_.reset();
    InvalidateAll();
  }
  if (!isNew && newProject_ != nullptr) {
    newProject_.reset();
    InvalidateAll();
  }
  if (isNew && newProject_ == nullptr) {
    newProject_ = std::make_unique<NewProjectPanel>(env_);
    newProject_->SetParent(this);
    SetFocusChild(newProject_.get());
    // The container's own size has not changed, so the new panel is placed by calling this
    // directly.
    OnResized();
    InvalidateAll();
  }
  if (hasFile && content_ == nullptr) {
    content_ = std::make_unique<ContentPanel>(env_);
    devices_ = std::make_unique<DevicePanelList>(env_);
    content_->SetParent(this);
    devices_->SetParent(this);
    SetFocusChild(content_.get());
    OnResized();
    InvalidateAll();
  }
}

void DevicePanel::OnShown(bool shown) {
  // Disconnecting on each call keeps a repeated show from connecting twice, and a hidden panel
  // from rebuilding.
  rebuild.DisconnectFromAll();
  rebuild.CancelPending();
  if (!shown) return;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    ProjectPage* page = FindEnclosingProjectPage(this);
    if (Project* project = page != nullptr ? page->GetProject() : nullptr) {
      rebuild.ConnectTo(project->SubtreeChanged);
      // The first save gives the project its file: the panels follow.
      rebuild.ConnectTo(project->ModifiedChanged);
    }
  }
  // Catches up with changes made while no signal was connected. It comes after the guard's block
  // because Rebuild takes its own.
  Rebuild();
}

void DevicePanel::OnResized() {
  const DevicePanelPlan plan = PlanDevicePanel(RectRef().width, RectRef().height, env_.ButtonSize(), env_.Scale());
  if (newProject_ != nullptr) newProject_->SetRect(plan.newProject);
  if (content_ != nullptr) content_->SetRect(plan.content);
  if (devices_ != nullptr) devices_->SetRect(plan.devices);
}

void DevicePanel::Paint(Painter& painter, const Rect& clip) {
  if (newProject_ != nullptr) DrawOuterShadow(painter, newProject_->RectRef(), clip);
  if (content_ != nullptr) DrawOuterShadow(painter, content_->RectRef(), clip);
  if (devices_ != nullptr) DrawOuterShadow(painter, devices_->RectRef(), clip);
}

bool DevicePanel::OnKey(int virtualKey, int keyFlags) {
  constexpr int kTabKey = 0x09;
  constexpr int kRepeatOrRelease = 0x08 | 0x20;
  if (virtualKey != kTabKey || (keyFlags & kRepeatOrRelease) != 0 || content_ == nullptr) return false;
  // Focus goes to the devices only when the content list has it, otherwise to the content. The
  // loop then descends to the innermost focus child, which receives the focus.
  Widget* target = content_->IsFocused() ? static_cast<Widget*>(devices_.get()) : content_.get();
  while (target->FocusChild() != nullptr) target = target->FocusChild();
  target->SetFocus();
  return true;
}
