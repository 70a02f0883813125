// The Channels pane's keys: Left and Right step between the sound's
// markers from the focus marker, Enter opens its properties, and Tab
// passes the focus on; the rest goes to the base.
#include "core/refs/object_ref.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "regions/channels/channels_region.h"

namespace {

constexpr int kLeftKey = 0x25;
constexpr int kRightKey = 0x27;
constexpr int kEnterKey = 0x0D;

bool IsMarker(const Event* e) { return e != nullptr && e->Kind() == EventKind::Marker; }

}  // namespace

bool ChannelsRegion::StepMarker(int direction) {
  EditorView* view = View();
  std::int64_t shown = -1;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sound* sound = EditedSound(token);
    Event* focus = sound != nullptr ? sound->GetCurrentEvent() : nullptr;
    if (!IsMarker(focus)) return true;
    Event* next = focus;
    do {
      next = direction < 0 ? sound->PreviousEvent(next) : sound->NextEvent(next);
    } while (next != nullptr && (!IsMarker(next) || next->IsSelected()));
    if (next == nullptr) return true;
    // Selected alone and the focus, so the next step goes on from it.
    EventEditScope scope(token, *sound);
    scope.Begin();
    scope.SetFocusEvent(next);
    scope.Commit();
    shown = next->position;
  }
  // A marker left of the view becomes its left edge; one beyond its first
  // seven eighths comes to seven eighths.
  const std::int64_t start = view->GetObjectVisibleStart();
  const std::int64_t length = view->GetObjectVisibleLength();
  std::int64_t target = start;
  if (shown < start)
    target = shown;
  else if (shown > start + length * 7 / 8)
    target = shown - length * 7 / 8;
  if (target != start) AnimateScrollTo(target, 0, 0);
  return true;
}

bool ChannelsRegion::EditFocusMarker() {
  EditorView* view = View();
  const auto& dialog = GetEditorCommandServices().markerProperties;
  if (view == nullptr) return false;
  ObjectRef object;
  Event* marker = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sound* sound = EditedSound(token);
    marker = sound != nullptr ? sound->GetCurrentEvent() : nullptr;
    if (!IsMarker(marker)) return false;
    object.Set(sound);
  }
  if (dialog) dialog(*view, object, marker, false);
  return true;
}

bool ChannelsRegion::OnKey(int virtualKey, int keyFlags) {
  const EditorView* view = View();
  const int modifiers = keyFlags & (kKeyShift | kKeyCtrl | kKeyAlt);
  if ((keyFlags & kKeyReleased) == 0 && view != nullptr) {
    if ((virtualKey == kLeftKey || virtualKey == kRightKey) && modifiers == 0)
      return StepMarker(virtualKey == kLeftKey ? -1 : 1);
    if (virtualKey == kEnterKey && (modifiers & (kKeyShift | kKeyCtrl)) == 0 && EditFocusMarker()) return true;
    if (!view->IsEmbedded() && PassFocusOnTab(virtualKey, keyFlags)) return true;
  }
  return TimelineRegion::OnKey(virtualKey, keyFlags);
}
