// The panel's selection, focus following, value-edit ownership and mouse.
#include <algorithm>
#include <utility>

#include "editor/trackmenu/track_menu.h"
#include "editor/tracks/track_windows.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

// The track menu's command that adds a new track.
constexpr int kAddTrackCommand = 32964;

}  // namespace

Track* MixerStripPanel::EditedTrack() const noexcept { return valueHold_.HeldTrack(); }

Track* MixerStripPanel::RootOfFocusTrack() const noexcept {
  const auto* arrangement = static_cast<const Arrangement*>(arrangement_.Get());
  Track* focus = arrangement != nullptr ? arrangement->GetFocusTrack() : nullptr;
  return focus != nullptr ? focus->ChainEnd() : nullptr;
}

void MixerStripPanel::SelectStrip(MixerStrip* strip) {
  if (selected_ != nullptr) selected_->InvalidateAll();
  selected_ = strip;
  if (strip == nullptr) return;
  strip->InvalidateAll();
  if (Parent() != nullptr) Parent()->SetFocusChild(this);
}

void MixerStripPanel::FocusStrip(LockToken&, MixerStrip* strip, bool scroll) {
  if (strip == nullptr || strip->GetTrack() == nullptr) return;
  auto* arrangement = static_cast<Arrangement*>(arrangement_.Get());
  if (arrangement != nullptr && arrangement->GetFocusTrack() != strip->GetTrack()) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetFocusTrack(hold, strip->GetTrack());
  }
  if (strip == selected_) return;
  SelectStrip(strip);
  if (scroll && scrollIntoView) scrollIntoView(strip->RectRef());
}

void MixerStripPanel::FollowFocusTrack() {
  Track* root = RootOfFocusTrack();
  if (root == nullptr) return;
  MixerStrip* strip = StripOf(*root);
  if (strip == selected_) return;
  SelectStrip(strip);
  if (strip != nullptr && followFocus_ && scrollIntoView) scrollIntoView(strip->RectRef());
}

void MixerStripPanel::OnSurfaceSignal(void* self) { static_cast<MixerStripPanel*>(self)->FollowControlSurface(); }

void MixerStripPanel::FollowControlSurface() {
  if (!followSurface_) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Track* first = nullptr;
  Track* last = nullptr;
  Rect united;
  for (const auto& strip : strips_) {
    Track* track = strip->GetTrack();
    if (track == nullptr || track->surfaceStrip < 0) continue;
    const Rect& header = strip->Header().RectRef();
    if (first == nullptr) {
      first = track;
      united = header;
    } else {
      const std::int32_t right = std::max(united.x + united.width, header.x + header.width);
      const std::int32_t bottom = std::max(united.y + united.height, header.y + header.height);
      united.x = std::min(united.x, header.x);
      united.y = std::min(united.y, header.y);
      united.width = right - united.x;
      united.height = bottom - united.y;
    }
    last = track;
  }
  if (first == firstSurfaceTrack_.Get() && last == lastSurfaceTrack_.Get()) return;
  firstSurfaceTrack_.Set(first);
  lastSurfaceTrack_.Set(last);
  if (first != nullptr && scrollIntoView) scrollIntoView(united);
}

bool MixerStripPanel::BeginValueEdit(LockToken& token, Track& track) {
  EndValueEdit(token);
  editKind_ = 1;
  return valueHold_.Take(token, track, TrackEditedValue::kGain);
}

bool MixerStripPanel::BeginPanEdit(LockToken& token, Track& track) {
  EndValueEdit(token);
  if (!valueHold_.Take(token, track, TrackEditedValue::kPan)) return false;
  editKind_ = 2;
  return true;
}

void MixerStripPanel::EndValueEdit(LockToken& token) {
  valueHold_.Release(token);
  editKind_ = 0;
}

void MixerStripPanel::OnShown(bool shown) {
  if (shown) {
    UpdateValueFieldImages(true);
    return;
  }
  surfaceFollower_.DisconnectFromAll();
  surfaceFollower_.CancelPending();
}

MixerStrip* MixerStripPanel::StripAtOrRightOf(std::int32_t x) const noexcept {
  const auto found = std::find_if(strips_.begin(), strips_.end(), [&](const auto& strip) {
    return strip->RectRef().x + strip->RectRef().width > x;
  });
  return found != strips_.end() ? found->get() : nullptr;
}

bool MixerStripPanel::OnLeftDown(WidgetEvent& event) {
  const bool twice = (event.flags & kEventDoubleClick) != 0;
  if (MixerStrip* strip = StripAtOrRightOf(event.x)) {
    ObjectRef track;
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      FocusStrip(hold, strip, false);
      track.Set(strip->GetTrack());
    }
    // The dialog takes the lock itself.
    if (twice) EditTrackProperties(track, -1);
    return true;
  }
  if (twice && view_ != nullptr) {
    ObjectRef none;
    TrackMenu::Execute(*view_, kAddTrackCommand, none);
  }
  return true;
}

bool MixerStripPanel::OnWheel(WidgetEvent& event) {
  constexpr std::uint32_t kBoth = kEventCtrl | kEventAlt;
  if ((event.flags & kBoth) != kBoth || !zoomWheel) return false;
  zoomWheel(event.data2, event.x);
  return true;
}

bool MixerStripPanel::OnRightDown(WidgetEvent&) {
  rightPressedHere_ = true;
  return false;  // the region still sees the press (it cancels its drags)
}

bool MixerStripPanel::OnRightUp(WidgetEvent& event) {
  // Only a release whose press came down on the panel.
  const bool pressedHere = std::exchange(rightPressedHere_, false);
  if (!pressedHere || view_ == nullptr) return true;
  MixerStrip* strip = StripAtOrRightOf(event.x);
  if (strip == nullptr) {
    view_->ShowAddTrackMenuAt(*this, {event.x, event.y});
  } else if (strip == selected_ && event.x >= strip->RectRef().x && strip->GetTrack() != nullptr) {
    // On the selected strip (a right press selects it) its track's menu.
    const Point at = AbsolutePosition();
    ShowTrackMenu(*strip->GetTrack(), {at.x + event.x, at.y + event.y});
  }
  return true;
}
