// The Tracks pane's right click: the track menu on the focus track's
// header, the add-track menu below the rows of the header column, the
// fade-in, fade-out or crossfade curve menu on a sound event's fades, and
// the Edit menu anywhere else.
#include "editor/trackmenu/track_menu.h"
#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/tracks/track.h"
#include "regions/toolbar/edit_context_menu.h"
#include "regions/tracks/fade_shapes.h"
#include "regions/tracks/tracks_region.h"

namespace {

// The header's right edge keeps this much for the header-width drag.
constexpr int kHeaderEdge = 5;

}  // namespace

// Goes from the pointer to the row, then to the header or the zone in it, and returns the kind of
// menu. On the way it leaves the hit track, the hit event and the fade's side in the context
// members for the menu and its commands, clearing the event and track first so that none stay from
// an earlier click.
TracksRegion::ContextMenu TracksRegion::ChooseContextMenu(LockToken& token, Point point, bool& unselected) {
  unselected = true;
  contextEvent_ = nullptr;
  contextTrack_.Reset();
  EditorView* view = View();
  Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(token) : nullptr;
  // Rows lie in content coordinates, hence the added scroll offset.
  const int content = scrollTop_ + point.y;
  Row* row = nullptr;
  for (const auto& r : rows_)
    if (r->rect.Bottom() > content) {
      // The first row ending below the pointer may also begin below it, when the pointer is in the
      // space between rows. That is why the top edge is checked again for both header and zone.
      row = r.get();
      break;
    }

  if (point.x < HeaderWidth()) {
    Track* track = row != nullptr ? row->GetTrack() : nullptr;
    if (track == nullptr) {
      const bool below = rows_.empty() || content >= rows_.back()->rect.Bottom();
      return arrangement != nullptr && below && point.x >= 0 ? ContextMenu::AddTrack : ContextMenu::None;
    }
    // With a header 200 wide, x from 195 to 199 gives no menu.
    const bool inHeader = point.x >= row->rect.x && point.x < HeaderWidth() - kHeaderEdge &&
                          content >= row->rect.y && content < row->rect.Bottom();
    if (inHeader && arrangement != nullptr && arrangement->GetFocusTrack() == track) {
      contextTrack_.Set(track);
      return ContextMenu::Track;
    }
    return ContextMenu::None;
  }

  EventZone* zone = row != nullptr && row->rect.y <= content ? ZoneAt(row, point) : nullptr;
  Event* event = zone != nullptr ? zone->GetEvent() : nullptr;
  if (event == nullptr) return ContextMenu::Edit;
  unselected = !event->IsSelected();
  contextEvent_ = event;
  const Track* track = row->GetTrack();
  // The hover parts describe the hovered zone alone, so they cannot be used for a hit on another
  // one.
  if (zone != hoverZone_ || track == nullptr || track->IsBounceEnabled()) return ContextMenu::Edit;
  if (hoverPart_ == kNameBar) return ContextMenu::Take;
  if (hoverPart_ == kFadeInHandle) return ContextMenu::FadeIn;
  if (hoverPart_ == kFadeOutHandle) return ContextMenu::FadeOut;
  if (!event->IsSound() || !hoverParts_.Has(kFadeInHandle) || !hoverParts_.Has(kFadeOutHandle))
    return ContextMenu::Edit;
  const auto& sound = static_cast<const SoundEvent&>(*event);
  // Left of the fade-in handle means the event's start: a crossfade partner there gives the
  // crossfade menu, otherwise the fade-in one. The block after it does the same for the end.
  if (point.x < hoverParts_.rects[kFadeInHandle].x) {
    contextAtStart_ = true;
    return FindCrossfadePartner(*track, sound, true) != nullptr ? ContextMenu::Crossfade : ContextMenu::FadeIn;
  }
  if (point.x >= hoverParts_.rects[kFadeOutHandle].Right()) {
    contextAtStart_ = false;
    return FindCrossfadePartner(*track, sound, false) != nullptr ? ContextMenu::Crossfade : ContextMenu::FadeOut;
  }
  return ContextMenu::Edit;
}

// Fills the menu for kinds shown through the builder and returns false for the rest. The three
// fade kinds share the code after the switch and differ only in their first command.
bool TracksRegion::BuildContextMenu(LockToken& token, ContextMenu kind, bool unselected, MenuBuilder& menu) {
  FadeCommandKind curves = FadeCommandKind::FadeIn;
  switch (kind) {
    case ContextMenu::Edit:
      if (EditorView* view = View()) {
        BuildEditContextMenu(*view, token, true, unselected, menu);
        return true;
      }
      return false;
    case ContextMenu::Take:
      AddTakeMenuItems(token, menu, kFirstTakeItem);
      return true;
    case ContextMenu::FadeIn:
      break;
    case ContextMenu::FadeOut:
      curves = FadeCommandKind::FadeOut;
      break;
    case ContextMenu::Crossfade:
      curves = FadeCommandKind::Crossfade;
      break;
    default:
      return false;
  }
  const int first = FirstFadeCommand(curves);
  // Command numbers run on from the first in table order, so a first of 100 with four shapes gives
  // 100 to 103. The command ranges must keep the order of FadeShapeTable.
  for (int i = 0; i < int(FadeShapeTable.size()); ++i) menu.AddItem(first + i);
  return true;
}

// Chooses the menu under a shared lock, then shows it with that lock gone. The show callback gets
// a function that fills the menu and returns the chosen item, with 0 for none.
void TracksRegion::RunContextMenu(Point point,
                                  const std::function<int(const std::function<bool(MenuBuilder&)>&)>& show) {
  EditorView* view = View();
  if (view == nullptr) return;
  ContextMenu kind;
  bool unselected = true;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The press may have let go of the hover; the menu is for what lies
    // under the pointer now.
    UpdateHover(token, point, true);
    kind = ChooseContextMenu(token, point, unselected);
  }
  // The track and add-track menus are shown by their own code and do not go through the callback.
  if (kind == ContextMenu::Track) {
    const Point origin = AbsolutePosition();
    TrackMenu::Show(*view, {origin.x + point.x, origin.y + point.y}, nullptr, contextTrack_, TrackMenu::kTrackList);
    return;
  }
  if (kind == ContextMenu::AddTrack) {
    view->ShowAddTrackMenuAt(*this, point);
    return;
  }
  if (kind == ContextMenu::None) return;
  // The lock is taken inside the build function, so it is held only while the menu is being
  // filled.
  const int chosen = show([&](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return BuildContextMenu(token, kind, unselected, menu);
  });
  // Take items are numbered from kFirstTakeItem, so kFirstTakeItem + 2 chooses take 2; other
  // results are command numbers and are routed.
  if (kind == ContextMenu::Take && chosen >= kFirstTakeItem)
    ChooseTake(chosen - kFirstTakeItem);
  else if (chosen != 0)
    RouteCommand(chosen);
}

void TracksRegion::ShowContextMenu(Point point) {
  RunContextMenu(point, [&](const MenuBuild& build) { return ShowMenuAt(*this, point, build); });
}
