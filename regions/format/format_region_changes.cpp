// How the Format pane follows edits of its object. A change of one event
// on the GUI thread patches that event's label: a new tempo label slots in
// among the others, a removed one goes, a changed one is placed again and
// a selection shows at once. Whatever may touch the header (an event at or
// before the view's start, any marker added or removed), a batch, and any
// change from another thread lays the labels out again on the GUI thread.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/format/format_region.h"
#include "regions/format/format_text_meter.h"

void FormatRegion::OnEventsChanged() {
  const EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = view->GetEditedObject(token);
  if (object == nullptr) return;
  const std::int32_t flags = object->GetChangeFlags();
  const Event* event = (flags & change_flags::kBatchOpened) == 0 ? object->GetChangeEvent() : nullptr;
  if (event != nullptr && std::this_thread::get_id() == guiThread_ && !labelsStale_ &&
      PatchLabel(token, *event, flags))
    return;
  if ((flags & change_flags::kContentMask) != 0) labelsStale_ = true;
  rangeColumnsListener.Post();
}

bool FormatRegion::PatchLabel(LockToken& token, const Event& event, std::int32_t flags) {
  const EditorView& view = *View();
  const bool shownKind = ShowsTempo() ? event.IsTempo() : event.Kind() == EventKind::Marker;
  if (!shownKind) return true;
  const auto label =
      std::find_if(labels_.begin(), labels_.end(), [&](const FormatLabel& l) { return l.event == &event; });
  const std::int32_t content = flags & change_flags::kContentMask;
  if (content == 0) {
    if ((flags & change_flags::kSelection) == 0) return false;
    if (label != labels_.end()) {
      label->selected = event.IsSelected();
      Invalidate(label->rect);
    }
    return true;
  }
  // The header shows what is in effect at the view's start.
  if (event.position <= view.GetObjectVisibleStart()) return false;
  if (content == change_flags::kInserted) {
    if (event.position >= view.GetObjectVisibleEnd()) return true;
    return event.IsTempo() && PatchInserted(token, event);
  }
  // An event beyond the view's end has no label to patch.
  if (label == labels_.end()) return event.position >= view.GetObjectVisibleEnd();
  if (content == change_flags::kRemoved) {
    if (!event.IsTempo()) return false;
    PatchRemoved(label);
    return true;
  }
  return PatchChanged(token, label);
}

bool FormatRegion::PatchInserted(LockToken& token, const Event& event) {
  TextMeter meter;
  FormatLabel made;
  if (!PlaceLabel(token, event, meter, made)) return true;
  const auto after = std::find_if(labels_.begin(), labels_.end(),
                                  [&](const FormatLabel& l) { return l.event->position > event.position; });
  Invalidate(labels_.insert(after, made)->rect);
  return true;
}

void FormatRegion::PatchRemoved(std::vector<FormatLabel>::iterator label) {
  if (press_.event == label->event) press_.event = nullptr;
  const Rect rect = label->rect;
  labels_.erase(label);
  InvalidateSpan(rect);
}

bool FormatRegion::PatchChanged(LockToken& token, std::vector<FormatLabel>::iterator label) {
  const Event& event = *label->event;
  const Rect before = label->rect;
  if (event.position >= View()->GetObjectVisibleEnd()) {
    labels_.erase(label);
    InvalidateSpan(before);
    return true;
  }
  // A move past a neighbour changes the order: the whole layout keeps it.
  if ((label != labels_.begin() && std::prev(label)->event->position > event.position) ||
      (std::next(label) != labels_.end() && std::next(label)->event->position < event.position))
    return false;
  TextMeter meter;
  if (!PlaceLabel(token, event, meter, *label)) {
    labels_.erase(label);
    InvalidateSpan(before);
    return true;
  }
  InvalidateSpan(before);
  InvalidateSpan(label->rect);
  return true;
}

void FormatRegion::InvalidateSpan(const Rect& rect) { Invalidate({rect.x, 0, rect.width, RectRef().height}); }
