// What the Curve pane shows behind the curve: the events of the track that
// the curve's track belongs to. The pane listens to the sequences and
// sounds those events play while they meet the visible range, and to the
// outer object's events for changes on that track.
#include <thread>

#include "editor/view/editor_view.h"
#include "model/events/event.h"
#include "model/objects/object_type.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "regions/curve/curve_region.h"

Track* CurveRegion::ParentTrack() const {
  const EditorView* view = View();
  const Track* track = view != nullptr && view->IsNested() ? view->GetOuterEventTrack() : nullptr;
  return track != nullptr ? track->GetParent() : nullptr;
}

void CurveRegion::ComputeRangeColumns(LockToken& token) {
  ScalePane::ComputeRangeColumns(token);
  ConnectBackground();
}

void CurveRegion::ConnectBackground() {
  contentListener_.DisconnectFromAll();
  const EditorView* view = View();
  if (view == nullptr || !IsShown()) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (Track* parent = ParentTrack()) {
      const std::int64_t start = view->GetVisibleStart();
      const std::int64_t end = view->GetVisibleEnd();
      for (Event* event = parent->events.First(); event != nullptr; event = parent->events.Next(event)) {
        if (event->position >= end) break;
        if (!event->IsSource() || event->End() <= start) continue;
        DatabaseObject* source = static_cast<SourceEvent*>(event)->Source();
        if (source == nullptr) continue;
        if (source->GetType() == ObjectType::Sound) {
          auto& sound = static_cast<Sound&>(*source);
          contentListener_.ConnectTo(sound.DataChanged);
          contentListener_.ConnectTo(sound.Changed);
        } else if (source->GetType() == ObjectType::Sequence) {
          contentListener_.ConnectTo(static_cast<Sequence&>(*source).EventsChanged);
        }
      }
    }
  }
  Invalidate(TimeArea());
}

void CurveRegion::ContentThunk(void* self) {
  auto* region = static_cast<CurveRegion*>(self);
  region->Invalidate(region->TimeArea());
}

void CurveRegion::OnOuterEventsChanged() {
  // The writer holds the lock: the reconnection runs later, from the
  // queue; off the GUI thread (a recording) it is posted unexamined.
  if (std::this_thread::get_id() != guiThread_) {
    backgroundListener_.Post();
    return;
  }
  const EditorView* view = View();
  const Sequence* outer = view != nullptr ? view->GetOuterObject() : nullptr;
  const Track* parent = ParentTrack();
  if (outer == nullptr || parent == nullptr) return;
  const Event* changed = outer->GetChangeEvent();
  const bool bulk = changed == nullptr || (outer->GetChangeFlags() & change_flags::kBatchOpened) != 0;
  if (bulk || (changed->IsSource() && static_cast<const Track*>(changed->GetTrack()) == parent)) backgroundListener_.Post();
}
