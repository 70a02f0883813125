// The navigator's painting: the overview in the ruler's background shade
// with the loop's tint and the content, dimmed outside the frame, the cursor
// lines and the frame's edge handles.
#include <algorithm>
#include <unordered_map>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/navigator/navigator_region.h"

namespace {

constexpr std::uint8_t kDimAlpha = 160;
constexpr int kLoopTint = 64;
constexpr int kEdgeDarken = 32;

}  // namespace

void NavigatorRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  const Rect overview = Overview();
  PaintTexture(painter, {0, 0, overview.x, RectRef().height}, clip);
  Rect visible = overview;
  if (view == nullptr || !IntersectRect(visible, clip)) {
    PaintTimeAreaFrame(painter, clip);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const ColorValue background = ShadeOf(ColorSetup::kTimelineShades, 1);
  painter.FillSolidRect(overview, background, visible);
  const Sequence* object = view->GetEditedObject(token);
  if (object != nullptr && total_ > 0) {
    const Sequence* top = RangeOwner(token);
    if (top->IsLoopEnabled()) {
      const int a = static_cast<int>(overview.width * view->FromViewTime(token, top->GetLoopStart()) / total_);
      const int b = static_cast<int>(overview.width * view->FromViewTime(token, top->GetLoopEnd()) / total_);
      painter.FillSolidRect({overview.x + a, 0, std::max(1, b - a), overview.height},
                            BlendColors(background, ShadeOf(ColorSetup::kTimelineShades, 3), kLoopTint), visible);
    }
    if (object->GetKind() == SequenceKind::Arrangement) PaintArrangement(painter, token, visible);
    if (object->GetKind() == SequenceKind::Notes) PaintNotes(painter, token, visible);
    // Dimmed outside the frame.
    const Rect& f = frame_.frame;
    const ColorValue dim = ShadeOf(ColorSetup::kTimelineShades, -3);
    painter.FillRectClipped({overview.x, 0, f.x - overview.x, overview.height}, dim, kDimAlpha, visible);
    painter.FillRectClipped({f.Right(), 0, overview.Right() - f.Right(), overview.height}, dim, kDimAlpha, visible);
    if (view->PlayCursorShown() || view->EditCursorShown()) {
      const std::int64_t at = view->FromViewTime(token, view->PlayCursorShown() ? view->PlayPosition()
                                                                                 : view->EditCursorPosition());
      const int x = overview.x + static_cast<int>(overview.width * std::clamp<std::int64_t>(at, 0, total_) / total_);
      painter.FillRectClipped({x - 1, 0, 3, overview.height}, ShadeOf(ColorSetup::kSelectionShades, 0), 128, visible);
      painter.FillRectClipped({x, 0, 1, overview.height}, 0, 192, visible);
    }
    const ColorValue text = ResolveThemeColor(TimelineColors().timelineText);
    const std::uint8_t startAlpha = hover_ == NavigatorHoverPart::kStartHandle ? 128 : hover_ == NavigatorHoverPart::kFrame ? 96 : 32;
    const std::uint8_t endAlpha = hover_ == NavigatorHoverPart::kEndHandle ? 128 : hover_ == NavigatorHoverPart::kFrame ? 96 : 32;
    painter.FillRectClipped({f.x - kUnit, 0, kUnit, overview.height}, text, startAlpha, visible);
    painter.FillRectClipped({f.Right(), 0, kUnit, overview.height}, text, endAlpha, visible);
  }
  PaintTimeAreaFrame(painter, clip);
}

void NavigatorRegion::PaintArrangement(Painter& painter, LockToken& token, const Rect& clip) {
  const auto* arrangement = dynamic_cast<const Arrangement*>(View()->GetEditedObject(token));
  if (arrangement == nullptr) return;
  const Rect overview = Overview();
  // Each shown track's row, from the top.
  std::unordered_map<const TrackEventList*, int> rows;
  int row = 0;
  for (const Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (!t->hidden) rows[t] = row++;
  const int r = rowPixels_;
  for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) {
    if (!e->IsSource()) continue;
    const auto found = rows.find(e->GetTrack());
    if (found == rows.end()) continue;
    const int y = found->second * r;
    if (y >= overview.height) continue;
    const int x = static_cast<int>(overview.width * std::max<std::int64_t>(0, e->position) / total_);
    const int width =
        std::max(1, static_cast<int>(overview.width * (e->position + e->length) / total_) - x);
    const auto* track = static_cast<const Track*>(e->GetTrack());
    const ColorValue colour = track->Derived().displayColour;
    const int left = overview.x + x;
    if (r == 1) {
      painter.FillSolidRect({left, y, width, 1}, colour, clip);
      continue;
    }
    const ColorValue edge = DarkenColor(colour, kEdgeDarken);
    painter.FillSolidRect({left + 1, y, width - 1, r - 1}, colour, clip);
    painter.FillSolidRect({left + 1, y + r - 1, width - 1, 1}, edge, clip);
    painter.FillSolidRect({left, y, 1, r}, edge, clip);
    if (width > 1) painter.FillSolidRect({left + width, y, 1, r}, edge, clip);
  }
}

void NavigatorRegion::PaintNotes(Painter& painter, LockToken& token, const Rect& clip) {
  const Sequence* object = View()->GetEditedObject(token);
  std::int64_t sum = 0;
  std::int64_t notes = 0;
  for (const Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e))
    if (e->IsNote()) {
      sum += static_cast<const NoteEvent*>(e)->note;
      ++notes;
    }
  if (notes == 0) return;
  const Rect overview = Overview();
  const NotePitchWindow window = PitchWindowFor(overview.height, static_cast<int>(sum / notes));
  const int bar = window.BarHeight(overview.height);
  const ColorValue text = ResolveThemeColor(TimelineColors().timelineText);
  for (const Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e)) {
    if (!e->IsNote()) continue;
    const int x = static_cast<int>(overview.width * std::max<std::int64_t>(0, e->position) / total_);
    const int width = std::max(1, static_cast<int>(overview.width * (e->position + e->length) / total_) - x);
    const int y = window.RowOf(static_cast<const NoteEvent*>(e)->note, overview.height);
    painter.FillSolidRect({overview.x + x, std::min(y, overview.height - bar), width, bar}, text, clip);
  }
}
