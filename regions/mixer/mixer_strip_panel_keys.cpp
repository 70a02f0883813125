// The keys on the selected strip: moving the selection along the strips and
// the track commands on the focus track's chain end.
#include "editor/trackmenu/track_menu.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/plugin_editor_command.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/tracks/track_windows.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

namespace key {
constexpr int kReturn = 0x0D, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kDelete = 0x2E;
constexpr int kApps = 0x5D, kB = 0x42, kC = 0x43, kE = 0x45;
constexpr int kG = 0x47, kH = 0x48, kM = 0x4D, kR = 0x52, kS = 0x53, kX = 0x58;
constexpr int kAdd = 0x6B, kSubtract = 0x6D, kPlus = 0xBB, kMinus = 0xBD;
}  // namespace key

namespace flag {
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kRepeat = 8, kKeypad = 0x10, kRelease = 0x20;
constexpr int kModifiers = kShift | kCtrl | kAlt;
}  // namespace flag

// The track menu's command that copies the track to the clipboard.
constexpr int kCopyTracksCommand = 33184;

int DepthOf(const MixerStrip& strip) {
  const Track* track = strip.GetTrack();
  return track != nullptr ? track->Derived().displayDepth : 0;
}

}  // namespace

bool MixerStripPanel::MoveSelection(LockToken& token, int virtualKey, int keyFlags) {
  const int modifiers = keyFlags & flag::kModifiers;
  const bool sideways = (virtualKey == key::kLeft || virtualKey == key::kRight) && (modifiers & ~flag::kShift) == 0;
  const bool vertical = (virtualKey == key::kUp || virtualKey == key::kDown) && modifiers == 0;
  if (!sideways && !vertical) return false;
  if (selected_ == nullptr) return false;
  std::size_t at = 0;
  while (at < strips_.size() && strips_[at].get() != selected_) ++at;
  if (at == strips_.size()) return true;
  const int depth = DepthOf(*selected_);
  MixerStrip* target = nullptr;
  if (sideways) {
    const int step = virtualKey == key::kLeft ? -1 : 1;
    for (std::size_t i = at + step; i < strips_.size(); i += step) {  // wraps below 0 to a huge index
      const int d = DepthOf(*strips_[i]);
      if ((modifiers & flag::kShift) == 0) {
        target = strips_[i].get();
        break;
      }
      if (d < depth) break;  // a shallower strip first: no move
      if (d == depth) {
        target = strips_[i].get();
        break;
      }
    }
  } else if (virtualKey == key::kUp) {
    for (std::size_t i = at; i-- > 0;)
      if (DepthOf(*strips_[i]) < depth) {
        target = strips_[i].get();
        break;
      }
  } else if (at + 1 < strips_.size() && DepthOf(*strips_[at + 1]) > depth) {
    target = strips_[at + 1].get();
  }
  if (target != nullptr) FocusStrip(token, target, true);
  return true;
}

bool MixerStripPanel::RunTrackCommand(int virtualKey, int keyFlags, Track& root) {
  const int modifiers = keyFlags & flag::kModifiers;
  const bool plain = modifiers == 0;
  const bool ctrlOnly = modifiers == flag::kCtrl;
  const std::uint32_t toggle = (keyFlags & flag::kShift) != 0 ? toggle_flags::kExclusive : 0;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  switch (virtualKey) {
    case key::kB:
      ToggleTrackBounce(hold, root, static_cast<std::uint32_t>(modifiers));
      return true;
    case key::kDelete:
      if (!plain || selected_ == nullptr) return false;
      DeleteTrack(hold, root, Flag(kExpandAllGroups), false);
      return true;
    case key::kM:
    case key::kR:
      if ((modifiers & (flag::kCtrl | flag::kAlt)) != 0) return false;
      (virtualKey == key::kM ? ToggleTrackMute : ToggleTrackRecordArm)(hold, root, toggle);
      return true;
    case key::kS:
      if (!(plain || modifiers == flag::kShift || modifiers == (flag::kShift | flag::kAlt))) return false;
      ToggleTrackSolo(hold, root, toggle | ((keyFlags & flag::kAlt) != 0 ? toggle_flags::kAutomaticSolo : 0));
      return true;
    case key::kG:
      if (plain && root.FirstChild() != nullptr) {
        root.SetChildTracksCollapsed(hold, !root.Properties().childTracksCollapsed);
        return true;
      }
      if (ctrlOnly) ToggleHideChildTracks(hold, root);
      return ctrlOnly;
    case key::kH:
      if (plain) root.SetLaneMinimized(hold, !root.Properties().laneMinimized);
      else if (ctrlOnly) ToggleHideTrackLane(hold, root);
      return plain || ctrlOnly;
    case key::kX: {
      if (!plain) return false;
      Track* target = &root;
      if (root.IsParameterTrack() && root.GetChainHost() != nullptr) target = root.GetChainHost()->ChainEnd();
      if (target->GetChainHost() == nullptr) return true;
      const Arrangement* arrangement = target->GetArrangement();
      if (target->GetInputMap() != nullptr || (arrangement != nullptr && arrangement->GetAutoInputTrack() == target))
        ToggleInputMapBypass(hold, *target);
      else
        ToggleDeviceMapBypass(hold, *target);
      return true;
    }
    case key::kAdd:
    case key::kPlus:
      if (!plain) return false;
      if (root.Properties().childTracksCollapsed || root.Properties().childTracksHidden) {
        root.SetChildTracksCollapsed(hold, false);
        root.SetChildTracksHidden(hold, false);
      }
      return true;
    case key::kSubtract:
    case key::kMinus:
      if (!plain) return false;
      root.SetChildTracksCollapsed(hold, true);
      return true;
    default:
      return false;
  }
}

void MixerStripPanel::ShowTrackMenu(Track& track, Point windowPoint) {
  if (view_ == nullptr) return;
  ObjectRef ref;
  ref.Set(&track);
  TrackMenu::Show(*view_, windowPoint, nullptr, ref, TrackMenu::kMixerStrip);
}

bool MixerStripPanel::ShowSelectedTrackMenu(Track& root) {
  if (selected_ == nullptr || view_ == nullptr) return false;
  const Point at = selected_->AbsolutePosition();
  ShowTrackMenu(root, {at.x, at.y + metrics_.smallRowHeight});
  return true;
}

bool MixerStripPanel::OnKey(int virtualKey, int keyFlags) {
  Track* root = RootOfFocusTrack();
  if (root == nullptr) return false;
  if (virtualKey == key::kApps) {
    // The menu opens when the key comes up, as the system's menu key does.
    if ((keyFlags & flag::kRepeat) != 0) return false;
    return (keyFlags & flag::kRelease) == 0 || ShowSelectedTrackMenu(*root);
  }
  if ((keyFlags & flag::kRelease) != 0) return false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (MoveSelection(hold, virtualKey, keyFlags)) return true;
  }
  if ((keyFlags & flag::kRepeat) != 0) return false;
  if (virtualKey == key::kReturn) {
    // The dialog takes the lock itself; none may be held here.
    if ((keyFlags & flag::kModifiers) != flag::kAlt || (keyFlags & flag::kKeypad) != 0) return false;
    ObjectRef track;
    track.Set(root);
    EditTrackProperties(track, -1);
    return true;
  }
  const int modifiers = keyFlags & flag::kModifiers;
  if (virtualKey == key::kC && modifiers == flag::kCtrl) {
    // The track menu's command takes the lock itself.
    if (view_ == nullptr) return false;
    ObjectRef track;
    track.Set(root);
    TrackMenu::Execute(*view_, kCopyTracksCommand, track);
    return true;
  }
  if (virtualKey == key::kE && modifiers == 0) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    TogglePluginEditor(hold, *root);
    return true;
  }
  return RunTrackCommand(virtualKey, keyFlags, *root);
}
