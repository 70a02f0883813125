// A track dragged by its header: while it moves, a bar across the header
// column marks where it would go (before a row, after a row's block or in
// as a row's last child); the release moves it there, or with Ctrl puts a
// copy there, as one undo step. Places the track tree cannot take (a
// track into its own subtree, a top-level track as a child, a parameter
// track away from its parent's parameter tracks, a move that leaves it
// where it is) mark nothing and drop nothing.
#include <memory>

#include "actions/tracks/copied_tracks_action.h"
#include "actions/tracks/move_track_actions.h"
#include "editor/tracks/track_list_walk.h"
#include "editor/view/editor_view.h"
#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

namespace {

// The marker's thickness; it takes the theme's text colour.
constexpr int kInsertionBarHeight = 4;

bool IsWithin(const Track* track, const Track& root) {
  for (const Track* t = track; t != nullptr; t = t->GetParent())
    if (t == &root) return true;
  return false;
}

bool IsParameterTrackOf(const Track* track, const Track* parent) {
  return track != nullptr && track->IsParameterTrack() && track->GetParent() == parent;
}

}  // namespace

bool TracksRegion::MayCopyTrack(const Track& track) noexcept {
  return !track.IsParameterTrack() && track.GetLevel() != 0;
}

std::optional<TracksRegion::TrackDropPosition> TracksRegion::FindTrackDropPosition(LockToken&, Track& dragged,
                                                                                   int y, bool copy) const {
  Arrangement* arrangement = dragged.GetArrangement();
  if (arrangement == nullptr || rows_.empty()) return std::nullopt;
  Track* p = dragged.ChainTop();
  const bool parameter = p->IsParameterTrack();
  TrackDropPosition drop;
  const Row* lastRow = rows_.back().get();
  if (y >= lastRow->rect.Bottom() - scrollTop_) {
    if (parameter || lastRow->GetTrack() == nullptr) return std::nullopt;
    Track* t = lastRow->GetTrack()->ChainTop();
    for (Track* up = t->GetParent(); up != nullptr && up != &arrangement->MasterTrack(); up = up->GetParent())
      if (!up->hidden) t = up->ChainTop();
    drop.target = t;
    drop.place = t->GetLevel() == 0 && p->GetLevel() != 0 && t->ChainEnd()->CanHaveChildTracks()
                     ? TrackDropPosition::kLastChild
                     : TrackDropPosition::kAfter;
  } else {
    const Row* row = RowAtOrBelow(y);
    if (row == nullptr || row->GetTrack() == nullptr) return std::nullopt;
    std::size_t at = 0;
    while (rows_[at].get() != row) ++at;
    Track* t = row->GetTrack()->ChainTop();
    const bool upper = y < row->rect.y - scrollTop_ + row->rect.height / 2;
    drop.target = t;
    if (upper) {
      Track* previous = at > 0 ? rows_[at - 1]->GetTrack() : nullptr;
      if (!parameter || IsParameterTrackOf(t, p->GetParent())) {
        drop.place = TrackDropPosition::kBefore;
      } else if (IsParameterTrackOf(previous, p->GetParent())) {
        drop.target = previous;
        drop.place = TrackDropPosition::kAfter;
      } else {
        drop.place = TrackDropPosition::kAfter;
      }
    } else if (!parameter) {
      if (t->IsParameterTrack()) return std::nullopt;
      Track* parent = t->GetParent();
      Track* sibling = parent != nullptr ? parent->NextChild(t) : nullptr;
      if (t->ChainEnd()->CanHaveChildTracks()) {
        drop.place = TrackDropPosition::kLastChild;
      } else if (parent != nullptr && parent != &arrangement->MasterTrack() && !parent->hidden &&
                 parent->LastChild() == t) {
        drop.target = parent->ChainTop();
        drop.place = TrackDropPosition::kLastChild;
      } else if (sibling != nullptr && !sibling->ChainEnd()->hidden) {
        drop.target = sibling;
        drop.place = TrackDropPosition::kBefore;
      } else {
        drop.place = TrackDropPosition::kAfter;
      }
    } else {
      Track* next = at + 1 < rows_.size() ? rows_[at + 1]->GetTrack() : nullptr;
      if (IsParameterTrackOf(next, p->GetParent())) {
        drop.target = next;
        drop.place = TrackDropPosition::kBefore;
      } else {
        drop.place = TrackDropPosition::kAfter;
      }
    }
  }

  // Where that puts the track in the list, and at which level.
  Track* t = drop.target;
  if (drop.place == TrackDropPosition::kBefore) {
    drop.before = t;
    drop.level = t->GetLevel();
  } else if (drop.place == TrackDropPosition::kAfter) {
    drop.before = TrackAfterSubtree(*arrangement, *t);
    drop.level = t->GetLevel();
  } else {
    Track* host = t->ChainEnd();
    drop.before = TrackAfterSubtree(*arrangement, *host);
    drop.level = host->GetLevel() + 1;
  }

  // The refusals.
  if (!parameter && t->IsParameterTrack()) return std::nullopt;
  if (t != p && IsWithin(t, *p)) return std::nullopt;
  if (drop.place == TrackDropPosition::kLastChild && (p->GetLevel() == 0 || IsWithin(t->ChainEnd(), *p)))
    return std::nullopt;
  if ((p->GetLevel() == 0) != (drop.level == 0)) return std::nullopt;
  if (parameter && (!IsParameterTrackOf(t, p->GetParent()) || drop.place == TrackDropPosition::kLastChild))
    return std::nullopt;
  if (!copy && drop.level == p->GetLevel() && (drop.before == p || drop.before == TrackAfterSubtree(*arrangement, *p)))
    return std::nullopt;
  return drop;
}

void TracksRegion::BeginTrackDrag(Track& track, Point point) {
  mouse_.draggedTrack.Set(&track);
  dragMode = tracks_drag::kTrackMove;
  BeginMouseDragVertical(point);
}

void TracksRegion::DragTrack(WidgetEvent& event) {
  ReleaseHighlight();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  auto* track = static_cast<Track*>(mouse_.draggedTrack.Get());
  if (track == nullptr) {
    token.Release();
    CancelMouseEdit();
    return;
  }
  const bool copy = (event.flags & kEventCtrl) != 0 && MayCopyTrack(*track);
  const std::optional<TrackDropPosition> drop = FindTrackDropPosition(token, *track, event.y, copy);
  mouse_.trackDropFound = drop.has_value();
  mouse_.trackDropCopy = copy;
  mouse_.trackDropY = event.y;
  if (!drop) return;
  // The marker lies on the target row's top, or on the bottom of its block
  // (the row and the rows of its subtree).
  std::size_t at = 0;
  while (at < rows_.size() && rows_[at]->GetTrack() != drop->target) ++at;
  if (at == rows_.size()) return;
  const Row& row = *rows_[at];
  int edge = row.rect.y;
  insertionAbove = drop->place == TrackDropPosition::kBefore;
  if (!insertionAbove) {
    std::size_t last = at;
    while (last + 1 < rows_.size() && IsWithin(rows_[last + 1]->GetTrack(), *drop->target)) ++last;
    edge = rows_[last]->rect.Bottom();
  }
  edge -= scrollTop_;
  const int top = insertionAbove ? edge : edge - kInsertionBarHeight;
  SetHighlightRect(0, top, HeaderWidth() - 1, top + kInsertionBarHeight - 1, ThemeColorRef(ThemePalette::kText));
}

void TracksRegion::DropTrack(WidgetEvent& event) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* track = static_cast<Track*>(mouse_.draggedTrack.Get());
  Arrangement* arrangement = EditedArrangement(token);
  if (track == nullptr || arrangement == nullptr || track->GetArrangement() != arrangement) return;
  // The place the marker shows: the latest move's (the release's own point
  // can lag behind it).
  const bool copy = (event.flags & kEventCtrl) != 0 && MayCopyTrack(*track);
  const std::optional<TrackDropPosition> drop = FindTrackDropPosition(token, *track, mouse_.trackDropY, copy);
  if (!drop) return;
  Track* moved = track->ChainTop();
  const int levelChange = drop->level - moved->GetLevel();
  if (!copy) {
    arrangement->PerformAction(token, std::make_unique<MoveTrackAction>(moved, drop->before, levelChange, true));
    return;
  }
  auto duplicate = std::make_unique<DuplicateTrackAction>(token, moved, drop->before, levelChange, false);
  Track* made = duplicate->Copies().empty() ? nullptr : duplicate->Copies().front();
  if (arrangement->PerformAction(token, std::move(duplicate)) && made != nullptr)
    arrangement->SetFocusTrack(token, made);
}
