/*
 * Keeps the pane's labels and header in step with the edited object. ComputeRangeColumns picks the
 * marker or tempo layout; each walks the events up to the view's end, measures their texts and
 * passes them through PlaceNext, which fills labels_ from the front. The layout then trims the
 * unused tail and the region repaints what changed. Labels hold plain pointers to events, so they
 * are read only while not marked stale.
 */
#include "regions/format/format_region.h"

#include <algorithm>
#include <cwchar>

#include "editor/profiles/format_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "model/sequences/sequence.h"
#include "regions/format/format_text_meter.h"

FormatRegion::FormatRegion(FormatRegionType& descriptor) : TimelineRegion(descriptor) { id = kRegionId; }

FormatRegion::~FormatRegion() = default;

const FormatRegionType& FormatRegion::Settings() const noexcept {
  // The cast holds because the constructor accepts only a FormatRegionType as descriptor.
  return static_cast<const FormatRegionType&>(*Descriptor());
}

bool FormatRegion::ShowsTempo() const noexcept { return Settings().show == FormatShow::kTempo; }

// The pointer goes into labels_, so it must not be kept across a layout, which may move or drop
// labels.
const FormatLabel* FormatRegion::LabelAt(Point point) const noexcept {
  if (labelsStale_) return nullptr;
  const int index = FormatLabelAt(labels_, point);
  return index >= 0 ? &labels_[static_cast<std::size_t>(index)] : nullptr;
}

int FormatRegion::ClampHeight(const TimelineView& host, int height) const {
  const auto* view = dynamic_cast<const EditorView*>(&host);
  // Returns 0 ahead of the limits, or the descriptor's minimum would keep a switched-off pane
  // open.
  if (view != nullptr && !(ShowsTempo() ? view->toggleTempo : view->toggleMarker)) return 0;
  const RegionType* descriptor = Descriptor();
  // The minimum wins over the maximum, and the button size over both: with limits 12 to 40 and
  // buttons of 16, a request of 10 gives 16 and one of 100 gives 40.
  if (descriptor != nullptr) height = std::max(std::min(height, descriptor->maxHeight), descriptor->minHeight);
  const auto& buttonSize = GetTimelineServices().buttonSize;
  return std::max(height, buttonSize ? buttonSize() : kDefaultIconSize);
}

void FormatRegion::OnShown(bool shown) {
  if (!shown) labels_.clear();
  TimelineRegion::OnShown(shown);
}

void FormatRegion::OnMouseEnter(Point /*point*/) {
  hovered_ = true;
  InvalidateAll();
}

void FormatRegion::OnMouseLeave() {
  if (EditorView* view = View()) view->SetHoverTime(EditorView::kNoTime);
  // A drag that leaves the pane keeps its highlight.
  if (dragMode == 0) ReleaseHighlight();
  hovered_ = false;
  InvalidateAll();
}

void FormatRegion::ComputeRangeColumns(LockToken& token) {
  const EditorView* view = View();
  const Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  // The old header is kept for comparison, because the layouts write straight into header_.
  wchar_t before[kHeaderCapacity];
  std::copy(std::begin(header_), std::end(header_), before);
  if (object == nullptr) {
    header_[0] = L'\0';
    labels_.clear();
  } else {
    TextMeter meter;
    if (ShowsTempo())
      LayOutTempoEvents(token, *object, meter);
    else
      LayOutMarkers(token, *object, meter);
  }
  // Cleared only after the layout, when the labels name events just read under the lock.
  labelsStale_ = false;
  // The header lies outside the time area, so a changed text needs the whole pane repainted.
  if (std::wcscmp(before, header_) != 0)
    InvalidateAll();
  else
    Invalidate(TimeArea());
  TimelineRegion::ComputeRangeColumns(token);
}

bool FormatRegion::PlaceNext(LockToken& token, const Event& event, TextMeter& meter, std::size_t& used) {
  // Grows the list only when no old label is left to reuse. A refused event does not advance used,
  // so the next one takes the same slot.
  if (used == labels_.size()) labels_.emplace_back();
  if (!PlaceLabel(token, event, meter, labels_[used])) return false;
  ++used;
  return true;
}

bool FormatRegion::PlaceLabel(LockToken& token, const Event& event, TextMeter& meter, FormatLabel& label) {
  const EditorView& view = *View();
  FormatLabelPlace place;
  place.startX = view.ObjectTimeToX(token, event.position);
  place.endX = place.startX;
  place.height = RectRef().height;
  place.timeAreaLeft = view.FirstColumn();
  wchar_t text[kHeaderCapacity];
  if (event.Kind() == EventKind::Marker) {
    const auto& marker = static_cast<const MarkerEvent&>(event);
    // A marker of length 0 ends in its start column.
    place.endX = view.ObjectTimeToX(token, event.position + event.length);
    place.hasText = marker.text != nullptr && marker.text[0] != L'\0';
    if (place.hasText) place.textWidth = meter.Width(marker.text, std::wcslen(marker.text));
  } else if (event.IsTempo()) {
    const int length = FormatTempoText(static_cast<const TempoEvent&>(event), text, 257);
    // A negative length counts as no text; cast unchecked, it would become a huge size.
    place.textWidth = meter.Width(text, static_cast<std::size_t>(std::max(length, 0)));
  }
  return PlaceFormatLabel(event, place, label);
}

void FormatRegion::LayOutMarkers(LockToken& token, const Sequence& object, TextMeter& meter) {
  const std::int64_t start = View()->GetObjectVisibleStart();
  const std::int64_t end = View()->GetObjectVisibleEnd();
  std::size_t used = 0;
  // Starts at the object's first event, since a marker far left of the view may have a range that
  // reaches into it.
  for (const Event* event = object.FirstEvent(); event != nullptr && event->position < end;
       event = object.NextEvent(event))
    if (event->Kind() == EventKind::Marker) PlaceNext(token, *event, meter, used);
  labels_.resize(used);
  // MarkerInEffect returns a marker or null, so the cast holds.
  const auto* marker = static_cast<const MarkerEvent*>(MarkerInEffect(object, start));
  CopyTextCut(marker != nullptr ? marker->text : nullptr, header_, kHeaderCapacity);
}

void FormatRegion::LayOutTempoEvents(LockToken& token, const Sequence& object, TextMeter& meter) {
  const std::int64_t end = View()->GetObjectVisibleEnd();
  // Labelling begins with the event in effect at the start, whose label may still reach into the
  // view; null gives no labels.
  const TempoStart start = ScanTempoStart(object, View()->GetObjectVisibleStart(), end);
  // The header's scale points into an event's text, so it is formatted here, while the lock is
  // held.
  FormatTempoHeader(start.header, header_, kHeaderCapacity);
  std::size_t used = 0;
  for (const Event* event = start.firstLabelled; event != nullptr && event->position < end;
       event = object.NextEvent(event))
    if (event->IsTempo()) PlaceNext(token, *event, meter, used);
  labels_.resize(used);
}
