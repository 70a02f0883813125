// The Tracks pane's header strips: one per row, placed over the row's
// header in pane coordinates and laid out at every rebuild; their meters
// follow the program's heartbeat while the pane is shown.
#include <algorithm>

#include "core/project_lock.h"
#include "editor/profiles/tracks_region_type.h"
#include "editor/tracks/track_windows.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_control_strip.h"
#include "regions/tracks/track_rows.h"
#include "regions/tracks/tracks_region.h"

// Gives each row its strip, bracket and rack, and keeps them placed and their meters fresh.
// PlaceStrips makes a strip the first time a row needs one and wires its callbacks, then on each
// call places the bracket and lays out the strip if it shows. Marking bracket descendants waits
// until the loop has ended, since a row can refer to rows whose strips are made after its own.
// Callbacks that report a change post a rebuild instead of running one inside the control that
// called. RefreshMeters runs apart from this and touches visible strips only.
void TracksRegion::PlaceStrips(LockToken& token, Arrangement* arrangement) {
  const TracksRegionType* settings = Settings();
  TrackControlStrip::Frame frame;
  frame.buttonSize = MinimumRowHeight();
  frame.meterMode = settings != nullptr ? static_cast<int>(settings->meterMode) : 0;
  frame.leftPaneWidth = HeaderWidth();
  if (settings != nullptr) {
    frame.controlType = static_cast<int>(settings->controlType);
    frame.showChain = settings->showChain;
    frame.showSourceSelector = settings->showSourceSelector;
    frame.showInputSelector = settings->showInputSelector;
    frame.minimumFit = settings->minimumFit;
  }
  const int meterScale = arrangement != nullptr ? arrangement->GetRmsMeterScale() : 0;
  for (auto& row : rows_) {
    // A strip is built once and then kept by its row. The callbacks hold this pane and raw
    // pointers to the strip or its bracket, so they rely on the strip staying at one heap address.
    if (!row->strip) {
      row->strip = std::make_unique<TrackControlStrip>();
      row->strip->SetParent(this);
      row->strip->changed = [this] { rebuildCallback.Post(); };
      row->strip->contentChanged = [this, strip = row->strip.get()] {
        const EditorView* view = View();
        if (view == nullptr || !strip->IsVisible()) return;
        // The strip's rectangle already has the scroll taken off, so the band beside it can be
        // compared with the pane's height directly.
        const Rect band{view->FirstColumn(), strip->RectRef().y, view->TimeAreaWidth(), strip->RectRef().height};
        if (band.Bottom() > 0 && band.y < RectRef().height) Invalidate(band);
      };
      row->strip->nameColor = [this](LockToken& lock, const Track& track) {
        const EditorView* view = View();
        const bool focus = view != nullptr && view->GetFocusTrack(lock) == &track;
        // Gives 4 for a track without focus, 6 for the focus track while the pane itself has the
        // keyboard and nothing is selected, and 8 for the focus track otherwise; the palette
        // reference is one less, so 3, 5 or 7.
        const int entry = !focus ? 4 : IsFocused() && FocusChild() == nullptr && !hasSelection_ ? 6 : 8;
        return ResolveThemeColor(ThemeColorRef(entry - 1));
      };
      ConnectRack(row->strip->Rack());
      TrackGroupBracket& bracket = row->strip->Bracket();
      bracket.SetParent(this);
      bracket.changed = row->strip->changed;
      bracket.editProperties = [](ObjectRef& track) { EditTrackProperties(track); };
      bracket.showMenu = [this, &bracket](ObjectRef& track, Point point) {
        if (EditorView* view = EditorView::Of(this)) {
          const Point at = bracket.AbsolutePosition();
          TrackMenu::Show(*view, {at.x + point.x, at.y + point.y}, nullptr, track, TrackMenu::kTrackList);
        }
      };
    }
    TrackControlStrip& strip = *row->strip;
    strip.SetTrack(row->GetTrack());
    // Comes before the visibility test because a bracket has its own height and may still show
    // when its row's strip does not.
    PlaceBracket(token, *row);
    const bool shown = row->rect.height > kCollapsedRowHeight && IsInView(*row);
    strip.SetVisible(shown);
    if (!shown) continue;
    // Row rectangles are in scrolled content: a row at 300 with scrollTop_ 120 is placed at 180.
    const Rect place{row->rect.x, row->rect.y - scrollTop_, row->rect.width, row->rect.height};
    if (strip.RectRef() != place) strip.SetRect(place);
    frame.stripX = row->rect.x;
    strip.SetMeterZones(meterZones_.first, meterZones_.second, meterScale);
    strip.Layout(token, frame);
  }
  MarkBracketDescendants();
}

// Needs a strip on every row, because strips are dereferenced here without a test.
void TracksRegion::MarkBracketDescendants() {
  for (auto& row : rows_) {
    std::vector<TrackGroupBracket::DescendantMark> marks;
    for (const std::size_t j : row->bracketDescendants) {
      if (j >= rows_.size()) continue;
      const Row& descendant = *rows_[j];
      // Both positions are content coordinates, so the scroll cancels out. With this row at 100
      // and a descendant at 160 whose bracket is 40 high, the mark runs from 60 to 100.
      const int top = descendant.rect.y - row->rect.y;
      marks.push_back({descendant.bracketX - row->bracketX, top, top + descendant.bracketHeight,
                       descendant.rect.height > kCollapsedRowHeight, &descendant.strip->Bracket()});
    }
    row->strip->Bracket().SetDescendants(std::move(marks));
  }
}

void TracksRegion::ConnectRack(RackView& rack) {
  rack.SetView(View());
  rack.changed = [this] { rebuildCallback.Post(); };
  rack.sizeChanged = rack.changed;
  // Readouts take presses under the select, segment, pencil and scalpel tools.
  rack.readoutPressAllowed = [this] {
    const EditorView* view = View();
    // Without a view the tool counts as 1, which lets presses through.
    const int tool = view != nullptr ? view->EffectiveTool() : 1;
    return tool == 1 || tool == 2 || tool == 3 || tool == 5;
  };
  rack.editProperties = [](ObjectRef& track, int /*page*/) { EditTrackProperties(track); };
  rack.showTrackMenu = [this](ButtonControl& selector, ObjectRef& track, int placement) {
    if (EditorView* view = EditorView::Of(this)) TrackMenu::Show(*view, {}, &selector, track, placement);
  };
}

void TracksRegion::PlaceBracket(LockToken& token, Row& row) {
  TrackGroupBracket& bracket = row.strip->Bracket();
  // The bracket fills the gap between bracketX and the row's header: 10 and 34 give a width of 24,
  // and no gap hides it.
  const Rect place{row.bracketX, row.rect.y - scrollTop_, row.rect.x - row.bracketX, row.bracketHeight};
  const bool shown = place.width > 0 && place.Bottom() > 0 && place.y < RectRef().height;
  bracket.SetVisible(shown);
  if (!shown) return;
  if (bracket.RectRef() != place) bracket.SetRect(place);
  bracket.Layout(token, MinimumRowHeight(), row.rect.height);
}

void TracksRegion::RefreshMeters() {
  const TracksRegionType* settings = Settings();
  if (settings == nullptr || settings->meterMode == TrackMeterMode::kNone) return;
  // Only tries the lock: when the project is busy this tick is skipped, so the pane never waits
  // for it, and a later tick catches up.
  const ProjectLock::OwnedGuard hold = ProjectLock::Global().TryLockExclusive();
  if (!hold) return;
  const TrackMeterLookup& lookup = CurrentTrackMeterLookup();
  const InputMeterLookup& inputLookup = CurrentInputMeterLookup();
  for (auto& row : rows_)
    if (row->strip && row->strip->IsVisible() && IsInView(*row)) row->strip->RefreshMeter(*hold, lookup, inputLookup);
}

// The pointer must have been stored as a TracksRegion*, since the cast from void* checks nothing.
void TracksRegion::MeterTickThunk(void* self) { static_cast<TracksRegion*>(self)->RefreshMeters(); }
