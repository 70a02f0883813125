// The Tracks pane's hover: the event box or label under the pointer, and
// on a box the handle under it (volume, fades, corners, name bar).
#include <algorithm>

#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/fade_envelope.h"
#include "model/timeline/position_conversion.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

namespace {

constexpr int kSelectTool = 1;
constexpr int kPencilTool = 3;
constexpr int kEraserTool = 4;
constexpr int kScalpelTool = 5;

bool ToolShowsHover(int tool) {
  return tool == kSelectTool || tool == kPencilTool || tool == kEraserTool || tool == kScalpelTool;
}

}  // namespace

// The zone is looked up again only when no drag runs and the tool shows hover; otherwise the
// previous zone stays and just the part under the pointer is worked out anew. With repaint false
// the state changes without invalidating anything.
void TracksRegion::UpdateHover(LockToken& token, Point point, bool repaint) {
  const EditorView* view = View();
  const int tool = view != nullptr ? view->EffectiveTool() : 0;
  bool changed = false;
  if (dragMode == 0 && ToolShowsHover(tool)) {
    EventZone* zone = ZoneAt(RowAt(point.y), point);
    if (zone != hoverZone_) {
      if (hoverZone_ != nullptr && repaint) InvalidateZone(*hoverZone_);
      hoverZone_ = zone;
      hoverEvent_ = zone != nullptr ? zone->GetEvent() : nullptr;
      // The base keeps it too, for the edge drags that start on it.
      SetHoverEvent(token, zone != nullptr ? zone->GetEvent() : nullptr);
      changed = true;
    }
  }
  pointer_ = point;
  if (hoverZone_ == nullptr) {
    hoverParts_ = {};
    hoverPart_ = kNoHoverPart;
    return;
  }
  // The eraser keeps the hovered box but offers no handles on it, so parts left from another tool
  // are cleared, with a repaint if there were some.
  if (tool == kEraserTool) {
    if (hoverParts_.rects != HoverParts{}.rects && repaint) InvalidateZone(*hoverZone_);
    hoverParts_ = {};
    hoverPart_ = kNoHoverPart;
    return;
  }
  // Remembers that the zone was already invalidated for its new parts, so a change of part in the
  // same call does not do it twice.
  bool repainted = false;
  if (changed) {
    ComputeHoverParts(token);
    if (repaint) InvalidateZone(*hoverZone_);
    repainted = true;
  }
  int part = kNoHoverPart;
  // Where handles overlap, the one with the highest index wins.
  for (int i = kHoverPartCount - 1; i >= 0; --i) {
    if (hoverParts_.Has(i) && Inside(hoverParts_.rects[static_cast<std::size_t>(i)], point)) {
      part = i;
      break;
    }
  }
  if (part != hoverPart_) {
    hoverPart_ = part;
    if (repaint && !repainted) InvalidateZone(*hoverZone_);
  }
}

void TracksRegion::ComputeHoverParts(LockToken& token) {
  hoverParts_ = {};
  // Labels have no handles, and the cast to SequenceZone below relies on their being turned away
  // here.
  if (hoverZone_ == nullptr || hoverZone_->IsLabel() || View() == nullptr) return;
  hoverParts_ = ::ComputeHoverParts(DescribeBox(token, static_cast<const SequenceZone&>(*hoverZone_)),
                                    MinimumRowHeight());
}

// The zone must hold a source event, since the event is dereferenced without a test.
HoverBox TracksRegion::DescribeBox(LockToken& token, const SequenceZone& zone) const {
  const EditorView* view = View();
  const auto& event = static_cast<const SourceEvent&>(*zone.GetEvent());
  const Track* track = zone.GetTrack();
  const Arrangement* arrangement = EditedArrangement(token);
  HoverBox box;
  box.box = zone.rect;
  box.content = {zone.rect.x, zone.rect.y + zone.headerHeight, zone.rect.width, zone.rect.height - zone.headerHeight};
  box.sound = event.IsSound();
  box.composite = track != nullptr && track->IsCompositeTrack();
  // Without a fade the two handles sit on the box's first and last columns; the code below moves
  // them only for fades longer than zero.
  box.fadeInX = zone.rect.x;
  box.fadeOutX = zone.rect.Right() - 1;
  if (box.sound && view != nullptr && event.Source() != nullptr && arrangement != nullptr &&
      (track == nullptr || !track->IsBounceEnabled())) {
    const auto& sound = static_cast<const SoundEvent&>(event);
    box.fades = true;
    box.gain = sound.gain;
    if (sound.fadeIn > 0)
      box.fadeInX =
          view->ObjectTimeToX(token, OuterPositionOfSource(token, *arrangement, sound.sourceOffset + sound.fadeIn, sound));
    if (sound.fadeOut > 0) {
      // Fade times are counted in the source: offset 100, length 1000 and a fade-out of 200 put
      // its start at 900, which is then converted to the arrangement's time.
      const std::int64_t start = sound.sourceOffset + sound.sampleLength - sound.fadeOut;
      box.fadeOutX = view->ObjectTimeToX(token, OuterPositionOfSource(token, *arrangement, start, sound)) + 1;
    }
    const FadeEnvelopeTimes source = SourceFadeTimes(sound);
    const auto outer = [&](std::int64_t time) { return OuterPositionOfSource(token, *arrangement, time, sound); };
    box.envelope = {outer(source.start), outer(source.fadeInEnd), outer(source.fadeOutStart), outer(source.end)};
  }
  return box;
}

void TracksRegion::ForgetHover() {
  // The zone has to be invalidated before the pointer is cleared, or its highlight would stay on
  // screen.
  if (hoverZone_ != nullptr) InvalidateZone(*hoverZone_);
  hoverZone_ = nullptr;
  hoverEvent_ = nullptr;
  hoverParts_ = {};
  hoverPart_ = kNoHoverPart;
}

// The hover time is updated first, even while a drag runs. Then the mouse edit and the base class
// may each consume the move, and only a move neither takes updates the hovered box.
bool TracksRegion::OnMouseMove(WidgetEvent& event) {
  EditorView* view = View();
  if (view != nullptr) {
    // The lower bound of zero keeps the clamp range valid when the time area has no width.
    const int last = view->FirstColumn() + std::max(0, view->TimeAreaWidth() - 1);
    std::int64_t time = view->ColumnTime(std::clamp(event.x, view->FirstColumn(), last));
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      // Holding Shift leaves the hover time unsnapped.
      if ((event.flags & kEventShift) == 0) time = SnapTime(token, time, false);
    }
    view->SetHoverTime(time);
  }
  if (DragMouseEdit(event)) return true;
  if (TimelineRegion::OnMouseMove(event)) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateHover(token, {event.x, event.y}, true);
  return false;
}

void TracksRegion::OnMouseEnter(Point point) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateHover(token, point, true);
}

void TracksRegion::OnMouseLeave() {
  if (EditorView* view = View()) view->SetHoverTime(EditorView::kNoTime);
  ForgetHover();
  pointer_ = {-1, -1};
}
