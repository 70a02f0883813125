// The Curve pane's grid pass: the scale lines and the bar and beat lines,
// then the parent track's events as zones of the Tracks pane's kinds, each
// made for this paint only: a played note sequence as its notes within a
// frame, a sound as its waveform over the full height.
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/shading/shade_plan.h"
#include "model/events/event.h"
#include "model/objects/object_type.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/curve/curve_region.h"
#include "regions/tracks/event_zones.h"

namespace {

constexpr int kNotesDarkening = -60;
constexpr int kWaveformDarkening = -30;

// The pane's margin: 5/18 of the button size.
int PaneMargin() {
  const TimelineServices& services = GetTimelineServices();
  return 5 * (services.buttonSize ? services.buttonSize() : 21) / 18;
}

bool PlaysNotes(const Event& event) {
  const DatabaseObject* source = static_cast<const SourceEvent&>(event).Source();
  return source != nullptr && source->GetType() == ObjectType::Sequence &&
         static_cast<const Sequence*>(source)->GetKind() == SequenceKind::Notes;
}

}  // namespace

// One zone's content, without header or name, on the view's axis.
void CurveRegion::PaintBackgroundZone(SequenceZone& zone, Event& event, const Rect& box, ColorValue color, Painter& painter,
                               LockToken& token, const Rect& clip) {
  zone.Fill(this, &event, box, false, 0);
  zone.content = box;
  zone.onViewAxis = true;
  zone.showName = false;
  zone.explicitContentColor = color;
  zone.PaintContent(painter, token, clip);
}

void CurveRegion::DrawGrid(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& clip) {
  ScalePane::DrawGrid(painter, token, colorSet, shade, clip);
  const EditorView* view = View();
  Track* parent = ParentTrack();
  if (view == nullptr || parent == nullptr) return;
  const ColorValue ground = ShadeOf(colorSet, shade);
  const int h = RectRef().height;
  const int m = PaneMargin();
  const std::int64_t start = view->GetVisibleStart();
  const std::int64_t end = view->GetVisibleEnd();
  for (Event* event = parent->events.First(); event != nullptr; event = parent->events.Next(event)) {
    if (event->position >= end) break;
    if (event->End() <= start) continue;
    const int x0 = view->TimeToX(event->position);
    const int width = view->TimeToX(event->End()) - x0 + 1;
    if (event->Kind() == EventKind::Seq && PlaysNotes(*event) && h > 2 * m) {
      SequenceZone zone;
      PaintBackgroundZone(zone, *event, {x0, m, width, h - 2 * m}, AdjustColorLightness(ground, kNotesDarkening), painter,
                   token, clip);
      zone.PaintFrame(painter, kShadeAllSides, clip);
    } else if (event->Kind() == EventKind::Sound) {
      SoundZone zone;
      PaintBackgroundZone(zone, *event, {x0, 0, width, h}, AdjustColorLightness(ground, kWaveformDarkening), painter, token,
                   clip);
    }
  }
}
