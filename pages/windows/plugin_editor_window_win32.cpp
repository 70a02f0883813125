/*
 * Runs the window around one plug-in instance: its title, its placement, its keys and the preset
 * that follows its program. ShowFor is the entry point; it finds the window through the handle
 * stored in the instance, or makes one, then places it and shows or hides it. Instance,
 * arrangement and track are held as ObjectRefs and looked up on each use, so the methods allow for
 * any of them being gone. Placement is written to the tracks while the window is still shown, and
 * only a shown window listens for program changes.
 */
#include "pages/windows/plugin_editor_window.h"

#include <windows.h>

#include "actions/tracks/track_assignment_actions.h"
#include "devices/hosting/dialogs/effect_editor_factory.h"
#include "devices/hosting/dialogs/plugin_editor_panel.h"
#include "devices/hosting/hosted_device.h"
#include "editor/view/editor_view.h"
#include "gui/windows/window_class_record.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "pages/windows/plugin_editor_keys.h"

namespace {

// The top-level track above a track (the master track is above them all).
Track& RootTrackOf(Track& track) {
  // Stops below the topmost track: with master, A, B and C nested in that order, both C and A give
  // A, while the master gives itself.
  Track* root = &track;
  while (root->GetParent() != nullptr && root->GetParent()->GetParent() != nullptr) root = root->GetParent();
  return *root;
}

const DeviceMap* MappingOf(const Track& track) {
  // The type is checked before the cast, so a track with another kind of map counts as having
  // none.
  const DatabaseObject* map = track.GetDeviceMap();
  return map != nullptr && map->GetType() == ObjectType::DeviceMap ? static_cast<const DeviceMap*>(map) : nullptr;
}

}  // namespace

PluginEditorWindow::PluginEditorWindow(WindowClassRecord* cls, LockToken& token, Track& track, HostedDevice* instance,
                                       bool builtIn, const PluginEditorEnvironment& environment)
    : WindowBase(cls, 0, builtIn ? kWindowResizable : 0), env_(environment), builtIn_(builtIn) {
  // Leaving here keeps instance_ empty, which is what makes Show fail and UpdateTitle do nothing
  // later.
  if (instance == nullptr || instance->IsFailed()) return;
  instance_.Set(instance);
  arrangement_.Set(track.GetArrangement());
  track_.Set(&track);
  pluginName_ = instance->GetProductName();
  if (builtIn_) {
    content_ = std::make_unique<PluginEditorPanel>(
        CreateEffectEditor(token, track, EffectEditorMode::PluginWindow), env_.appearanceChanged);
    SetRootWidget(content_.get());
    // The content's size is the wanted client size, so it is converted to a frame size; x and y
    // are then set back so that the window stays where it was.
    Rect frame{FrameRect().x, FrameRect().y, content_->RectRef().width, content_->RectRef().height};
    ClientToFrameRect(frame);
    frame.x = FrameRect().x;
    frame.y = FrameRect().y;
    SetFrameRect(frame);
  }
  // ShowFor and DestroyFor find this window again only through the handle registered here.
  instance->SetEditorWindow(Hwnd(), !builtIn_);
  // Only an insert's title carries a track name, so only then is the top-level track watched for
  // changes.
  if (InstanceNumber(track) < 0) titleCallback_.ConnectTo(RootTrackOf(track).Changed);
  UpdateTitle();
}

PluginEditorWindow::~PluginEditorWindow() {
  // Both callbacks are cut off and their pending calls dropped first, so neither runs on a window
  // that is partly torn down.
  titleCallback_.DisconnectFromAll();
  titleCallback_.CancelPending();
  program_.DisconnectFromAll();
  program_.CancelPending();
  if (IsShown()) {
    // Has to come before WindowBase::Hide, because StorePlacement does nothing once the window is
    // hidden.
    StorePlacement();
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    WindowBase::Hide();
    if (HostedDevice* instance = Instance()) {
      if (builtIn_)
        instance->EditorChanged.Post();
      else
        instance->CloseEditor();
    }
  }
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // The instance's handle is cleared only if it still names this window; DestroyFor has already
    // cleared it by then.
    if (HostedDevice* instance = Instance(); instance != nullptr && instance->EditorWindow() == Hwnd())
      instance->SetEditorWindow(nullptr, false);
  }
  if (content_ != nullptr) {
    // The base must drop its root widget before the panel is deleted, or it would keep a dangling
    // pointer.
    SetRootWidget(nullptr);
    content_.reset();
  }
}

HostedDevice* PluginEditorWindow::Instance() const { return static_cast<HostedDevice*>(instance_.Get()); }
Track* PluginEditorWindow::EditedTrack() const { return static_cast<Track*>(track_.Get()); }

std::int32_t PluginEditorWindow::InstanceNumber(const Track& track) const {
  const DeviceMap* map = MappingOf(track);
  // A negative number means an insert, so a track without a device map is treated as one.
  return map != nullptr ? map->GetIndex() : -1;
}

void PluginEditorWindow::SetWindowTitle(const std::wstring& title) {
  if (Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(Hwnd()), title.c_str());
}

void PluginEditorWindow::UpdateTitle() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (Instance() == nullptr) return;
  std::wstring title = pluginName_;
  if (Track* track = EditedTrack()) {
    // Numbers are stored from 0 and shown from 1: index 0 reads "(Instance #1)".
    const std::int32_t n = InstanceNumber(*track);
    if (n < 0)
      title += L" - " + RootTrackOf(*track).GetDisplayName();
    else
      title += L" - (Instance #" + std::to_wstring(n + 1) + L")";
  }
  if (title == title_) return;
  title_ = title;
  SetWindowTitle(title_);
}

bool PluginEditorWindow::Show() {
  if (IsShown()) return true;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return false;
  if (builtIn_) {
    instance->EditorChanged.Post();
    return WindowBase::Show();
  }
  // When the plug-in cannot open its editor the window stays hidden and the caller gets false.
  if (!instance->OpenEditor()) return false;
  return WindowBase::Show();
}

bool PluginEditorWindow::Hide() {
  if (!IsShown()) return true;
  // Stored while the window is still shown, since StorePlacement ignores a hidden one.
  StorePlacement();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const bool hidden = WindowBase::Hide();
  if (HostedDevice* instance = Instance()) {
    if (builtIn_)
      instance->EditorChanged.Post();
    else
      instance->CloseEditor();
  }
  return hidden;
}

void PluginEditorWindow::OnShown(bool shown) {
  if (!shown) {
    // Hiding ends the program connection, so the track's preset follows the plug-in only while its
    // window is shown.
    program_.DisconnectFromAll();
    return;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance()) program_.ConnectTo(instance->DisplayChanged);
}

void PluginEditorWindow::OnResized() {
  if (content_ != nullptr) content_->SetRect({0, 0, ClientRect().width, ClientRect().height});
}

bool PluginEditorWindow::OnKey(int virtualKey, int keyFlags) {
  {
    // The plug-in gets the key first. The lock lasts only for this block and is released before a
    // command runs or the window hides.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance(); instance != nullptr && instance->SendKey(virtualKey, keyFlags))
      return true;
  }
  EditorView* view = env_.keyTarget ? env_.keyTarget() : nullptr;
  if (view == nullptr) return false;
  const PluginEditorKey key = PluginEditorKeyFor(virtualKey, keyFlags);
  // The key counts as handled whatever Hide returns.
  if (key.hide) return Hide(), true;
  if (key.command == 0) return false;
  view->ExecuteCommand(key.command);
  return true;
}

// Writes the placement into one track and returns whether anything changed. An unchanged placement
// neither marks the arrangement modified nor emits the track's signal.
bool PluginEditorWindow::StoreInto(LockToken& token, Track& track, const Rect& frame) {
  const TrackProperties& p = track.Properties();
  bool changed = false;
  int width = p.editorWidth, height = p.editorHeight;
  std::uint32_t pluginId = p.editorPluginId;
  if (p.editorX != frame.x || p.editorY != frame.y) changed = true;
  const DeviceMap* map = MappingOf(track);
  HostedDevice* instance = Instance();
  // The size is taken over only for a host-drawn editor whose track maps this very plug-in.
  // Otherwise the track keeps its old size and plug-in id, and only the position is updated.
  if (builtIn_ && map != nullptr && instance != nullptr && map->GetPluginId() == instance->GetUniqueId() &&
      (p.editorWidth != frame.width || p.editorHeight != frame.height)) {
    width = frame.width;
    height = frame.height;
    pluginId = static_cast<std::uint32_t>(map->GetPluginId());
    changed = true;
  }
  if (!changed) return false;
  track.SetEditorPlacement(frame.x, frame.y, width, height, pluginId);
  if (Arrangement* arrangement = track.GetArrangement()) arrangement->MarkModified(token, true);
  track.Changed.Emit();
  return true;
}

void PluginEditorWindow::StorePlacement() {
  if (!IsShown()) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  HostedDevice* instance = Instance();
  Track* own = EditedTrack();
  if (instance == nullptr) return;
  const Rect frame = FrameRect();
  // An index of 0 or more means that several tracks may play the instance, so each track found to
  // use it gets the placement. An insert writes to its own track alone.
  const bool global = own != nullptr && InstanceNumber(*own) >= 0;
  auto* arrangement = static_cast<Arrangement*>(arrangement_.Get());
  if (!global) {
    if (own != nullptr) StoreInto(hold, *own, frame);
    return;
  }
  if (arrangement == nullptr || !env_.findInstance) return;
  for (Track* track = arrangement->Tracks().First(); track != nullptr; track = arrangement->Tracks().Next(track))
    if (env_.findInstance(hold, *track) == instance) StoreInto(hold, *track, frame);
}

// Takes the first track that this instance plays and whose preset is a plug-in program, looks in
// its device map for the preset with the instance's current program number, and assigns that
// preset through an action. If the number already matches or no such preset exists, nothing
// changes.
void PluginEditorWindow::FollowProgram() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  auto* arrangement = static_cast<Arrangement*>(arrangement_.Get());
  HostedDevice* instance = Instance();
  if (arrangement == nullptr || instance == nullptr || !env_.findInstance) return;
  Track* target = nullptr;
  const Preset* assigned = nullptr;
  for (Track* track = arrangement->Tracks().First(); track != nullptr && target == nullptr;
       track = arrangement->Tracks().Next(track)) {
    const DatabaseObject* preset = track->GetPreset();
    if (preset == nullptr || preset->GetType() != ObjectType::Preset) continue;
    if (static_cast<const Preset*>(preset)->GetKind() != preset_kind::kPluginProgram) continue;
    // The type and kind tests come first, so the instance is looked up only for tracks whose
    // preset could follow.
    if (env_.findInstance(hold, *track) != instance) continue;
    target = track;
    assigned = static_cast<const Preset*>(preset);
  }
  if (target == nullptr) return;
  const std::int32_t program = instance->GetProgram();
  if (program == assigned->GetProgramNumber()) return;
  const DatabaseObject* map = target->GetDeviceMap();
  if (map == nullptr) return;
  DatabaseObject* found = nullptr;
  for (DatabaseObject* o = map->FindFirst(ObjectType::Preset); o != nullptr && found == nullptr;
       o = DatabaseObject::FindNext(map, o)) {
    const auto* preset = static_cast<const Preset*>(o);
    // The first match ends the loop, so with duplicate program numbers the earlier preset is used.
    if (preset->GetKind() == preset_kind::kPluginProgram && preset->GetProgramNumber() == program) found = o;
  }
  if (found == nullptr) return;
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  arrangement->PerformAction(exclusive, std::make_unique<AssignPresetAction>(target, found));
}

void PluginEditorWindow::ShowFor(WindowClassRecord* cls, LockToken& token, Track& track, HostedDevice& instance,
                                 bool show, bool builtIn, const PluginEditorEnvironment& environment) {
  auto* window = static_cast<PluginEditorWindow*>(WindowBase::FromHandle(instance.EditorWindow()));
  if (window == nullptr) {
    if (!show) return;
    // The new window belongs to no smart pointer; DestroyFor deletes it through the handle that
    // the constructor gave the instance.
    window = new PluginEditorWindow(cls, token, track, &instance, builtIn, environment);
  }
  if (!show) {
    window->Hide();
    return;
  }
  const TrackProperties& p = track.Properties();
  const DeviceMap* map = MappingOf(track);
  // A stored size is used only if it was saved for the plug-in the track maps now; one left by
  // another plug-in would not suit this editor.
  const bool storedSize = window->builtIn_ && p.editorWidth > 0 && map != nullptr &&
                          p.editorPluginId == static_cast<std::uint32_t>(map->GetPluginId());
  // Without a stored size only the position is applied, and a maximized window is left as it is.
  if (storedSize)
    window->SetFrameRect({p.editorX, p.editorY, p.editorWidth, p.editorHeight});
  else if (!window->IsMaximized())
    window->SetFrameRect({p.editorX, p.editorY, window->FrameRect().width, window->FrameRect().height});
  // The first showing of a host-drawn editor records its natural size, so that the next call can
  // find a stored one.
  if (window->Show() && window->builtIn_ && !storedSize) window->StorePlacement();
}

void PluginEditorWindow::DestroyFor(HostedDevice& instance) {
  WindowBase* window = WindowBase::FromHandle(instance.EditorWindow());
  // Cleared before the delete, so nobody can reach the window through the instance while it is
  // being destroyed. Deleting null is harmless when there was no window.
  instance.SetEditorWindow(nullptr, false);
  delete window;
}

void PluginEditorWindow::StoreAllPlacements(WindowClassRecord* type, const Project* project) {
  if (type == nullptr) return;
  for (WindowBase* w = type->Windows().First(); w != nullptr; w = type->Windows().Next(w)) {
    // The cast requires that every window of this class record is a PluginEditorWindow.
    auto* window = static_cast<PluginEditorWindow*>(w);
    bool ours = project == nullptr;
    if (!ours) {
      // The lock covers only the ownership test; it ends before StorePlacement takes its own
      // exclusive one.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      Track* track = window->EditedTrack();
      Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
      ours = arrangement != nullptr && arrangement->GetProject() == project;
    }
    if (ours) window->StorePlacement();
  }
}
