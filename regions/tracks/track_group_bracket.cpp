/*
 * Keeps a track's bracket in step with the model and turns mouse input on it into focus changes,
 * menus and collapsing. The pane sets the track and sizes the widget before calling Layout, which
 * derives the button's place from that width. Input handlers take the project lock only for the
 * model access and release it before running a callback, so the callbacks can take the lock
 * themselves.
 */
#include "regions/tracks/track_group_bracket.h"

#include <algorithm>
#include <utility>

#include "editor/tracks/collapse_button_face.h"
#include "editor/tracks/track_state_commands.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

bool HoldsChildTracks(const Track& track) noexcept {
  return track.IsGroupTrack() || track.IsCompositeTrack() ||
         (track.GetChainChild() == nullptr && track.Derived().memberCount > track.Derived().parameterChildCount);
}

TrackGroupBracket::TrackGroupBracket() {
  collapse_.id = kCollapseId;
  collapse_.SetFaceKind(5);
  // As the parent, the bracket receives the button's notifications in HandleEvent.
  collapse_.SetParent(this);
}

TrackGroupBracket::~TrackGroupBracket() { collapse_.Detach(); }

void TrackGroupBracket::SetTrack(Track* track) {
  if (track == GetTrack()) return;
  track_.Set(track);
  InvalidateAll();
}

Track* TrackGroupBracket::GetTrack() const noexcept { return static_cast<Track*>(track_.Get()); }

void TrackGroupBracket::SetDescendants(std::vector<DescendantMark> marks) {
  const auto same = [](const DescendantMark& a, const DescendantMark& b) {
    return a.x == b.x && a.top == b.top && a.bottom == b.bottom && a.pointer == b.pointer && a.bracket == b.bracket;
  };
  // The pane passes marks at every layout; comparing them first avoids a repaint when nothing
  // moved.
  if (std::equal(marks.begin(), marks.end(), descendants_.begin(), descendants_.end(), same)) return;
  descendants_ = std::move(marks);
  InvalidateAll();
}

void TrackGroupBracket::Layout(LockToken& /*token*/, int buttonSize, int rowHeight) {
  buttonSize_ = buttonSize;
  const Track* track = GetTrack();
  if (track == nullptr) {
    collapse_.SetVisible(false);
    return;
  }
  const ColorValue color = track->Derived().displayColour;
  // The last colour is remembered so that an unchanged layout neither recolours nor repaints.
  if (color != color_) {
    color_ = color;
    collapse_.SetFaceColor(color, 0, ThemeColorRef(ThemePalette::kText));
    collapse_.InvalidateAll();
    InvalidateAll();
  }
  const bool shown = rowHeight > 4 && HoldsChildTracks(*track);
  collapse_.SetVisible(shown);
  if (!shown) return;
  // Small button size S = 2T - 2 (T / 3), T = B / 2, centred in the indent.
  const int indent = buttonSize / 2;
  // For a button size of 21, indent is 10, size is 20 - 6 = 14 and inset is 3. In a bracket 60
  // wide the face starts at x 43, and the second rectangle is the 20 pixel square around it from x
  // 40.
  const int size = 2 * indent - 2 * (indent / 3);
  const int inset = (2 * indent - size) / 2;
  const Rect face{RectRef().width - inset - size, inset, size, size};
  if (collapse_.GetRect() != face) collapse_.SetFaceRect(face, {face.x - inset, 0, size + 2 * inset, size + 2 * inset});
  ShowCollapseButtonFace(collapse_, *track);
}

// Returns false when there is no track or it is in no arrangement. The exclusive lock ends with
// this method, so OnLeftDown calls editProperties without it.
bool TrackGroupBracket::MakeFocusTrack() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = GetTrack();
  if (track == nullptr || track->GetArrangement() == nullptr) return false;
  track->GetArrangement()->SetFocusTrack(token, track);
  return true;
}

bool TrackGroupBracket::OnLeftDown(WidgetEvent& event) {
  if (!MakeFocusTrack()) return false;
  if ((event.flags & kEventDoubleClick) != 0 && editProperties) editProperties(track_);
  return true;
}

bool TrackGroupBracket::OnRightDown(WidgetEvent& /*event*/) { return MakeFocusTrack(); }

// The menu opens only if the track is still the focus track at release. The inner block drops the
// shared lock before showMenu runs.
bool TrackGroupBracket::OnRightUp(WidgetEvent& event) {
  bool focus = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Track* track = GetTrack();
    focus = track != nullptr && track->GetArrangement() != nullptr && track->GetArrangement()->GetFocusTrack() == track;
  }
  if (focus && showMenu) showMenu(track_, {event.x, event.y});
  return focus;
}

bool TrackGroupBracket::HandleEvent(WidgetEvent& event) {
  // The sender's address identifies the button; events from elsewhere are left unhandled.
  if (event.data1 != reinterpret_cast<std::uintptr_t>(&collapse_)) return false;
  // Presses are consumed without effect; the action waits for the click.
  if (event.code == kEventControlPressed || event.code == kEventControlRightPressed) return true;
  if (event.code != kEventControlClicked && event.code != kEventControlRightClicked) return false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* track = GetTrack();
    if (track == nullptr) return true;
    // Ctrl alone hides or shows the children. Any other combination, Ctrl with Shift included,
    // toggles collapsing.
    if ((event.flags & (kEventShift | kEventCtrl | kEventAlt)) == kEventCtrl)
      ToggleHideChildTracks(token, *track);
    else
      ToggleCollapseChildTracks(token, *track);
  }
  // Runs after the exclusive lock is released, so the pane can lay out again and take its own
  // lock.
  if (changed) changed();
  return true;
}
