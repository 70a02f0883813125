/*
 * Converts between sound frames and pane columns by going through timeline positions.
 * ColumnOfFrame maps a frame to a position in the object that holds the event and then to an x,
 * and FrameOfColumn runs the same path backwards. Both must use the same axis: the outer object's
 * times are view times already, while the edited object's times need the view's conversion.
 * Without a view, the key is empty and both conversions give 0.
 */
#include "regions/tracks/editor_waveform_mapping.h"

#include <algorithm>

#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/timeline/position_conversion.h"

WaveformMapping::Key EditorWaveformMapping::CurrentKey() const {
  if (view_ == nullptr) return {};
  return {view_->GetVisibleStart(), view_->GetVisibleLength(), view_->GetObjectVisibleStart(),
          view_->GetObjectVisibleLength()};
}

Sequence* EditorWaveformMapping::EventsObject(LockToken& token) const {
  return outerAxis_ ? view_->GetOuterObject() : view_->GetEditedObject(token);
}

int EditorWaveformMapping::ColumnOfFrame(LockToken& token, std::int64_t frame, const SoundEvent* event) const {
  if (view_ == nullptr) return 0;
  Sequence* object = EventsObject(token);
  const std::int64_t time = event == nullptr || object == nullptr ? frame : OuterPositionOfSource(token, *object, frame, *event);
  return outerAxis_ ? view_->TimeToX(time) : view_->ObjectTimeToX(token, time);
}

std::int64_t EditorWaveformMapping::FrameOfColumn(LockToken& token, int x, const SoundEvent* event) const {
  if (view_ == nullptr) return 0;
  const std::int64_t time = outerAxis_ ? view_->ColumnTime(x) : view_->FromViewTime(token, view_->ColumnTime(x));
  Sequence* object = EventsObject(token);
  // Without an event on an arrangement the time itself is the answer, as ColumnOfFrame likewise
  // takes the frame as a time when it has no event.
  if (event == nullptr || object == nullptr || object->GetType() != ObjectType::Arrangement) return time;
  const std::int64_t frame = static_cast<const Arrangement*>(object)->ToSourceSamples(token, time, *event);
  const std::int64_t end = event->sourceOffset + std::max<std::int64_t>(event->sampleLength, 0);
  // Columns beside the event give its nearest played frame: offset 1000 and length 500 keep
  // results within 1000 to 1500. A negative length counts as 0, so the clamp's bounds stay in
  // order.
  return std::clamp(frame, event->sourceOffset, std::max(end, event->sourceOffset));
}
