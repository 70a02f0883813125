// What the buttons of a Mackie surface do: track toggles, banks and
// sections, transport, markers, loop and punch, arrangement power, the
// display modes and the keys the function buttons stand for.

#include <algorithm>
#include <memory>

#include "actions/tracks/play_state_actions.h"
#include "actions/tracks/track_value_actions.h"
#include "devices/surfaces/mackie_control_surface.h"
#include "devices/surfaces/surface_bank_state.h"
#include "devices/surfaces/surface_button_table.h"
#include "devices/surfaces/surface_engine_link.h"
#include "devices/surfaces/surface_key_events.h"
#include "model/devices/parameter.h"
#include "model/arrangement/arrangement.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"

namespace {

namespace note = surface_note;

struct KeyButton {
  int note;
  std::uint8_t key;
  std::uint32_t modifier;  // the surface's own bit, or 0
};

constexpr KeyButton kKeyButtons[] = {
    {0x36, surface_key::kF1 + 0, 0},
    {0x37, surface_key::kF1 + 1, 0},
    {0x38, surface_key::kF1 + 2, 0},
    {0x39, surface_key::kF1 + 3, 0},
    {0x3A, surface_key::kF1 + 4, 0},
    {0x3B, surface_key::kF1 + 5, 0},
    {0x3C, surface_key::kF1 + 6, 0},
    {0x3D, surface_key::kF1 + 7, 0},
    {note::kShift, surface_key::kShift, MackieControlSurface::kShiftBit},
    {note::kOption, surface_key::kApps, 0},
    {note::kControl, surface_key::kControl, MackieControlSurface::kControlBit},
    {note::kAlt, surface_key::kMenu, MackieControlSurface::kAltBit},
    {note::kCancel, surface_key::kEscape, 0},
    {note::kEnter, surface_key::kReturn, 0},
    {0x60, surface_key::kUp, 0},
    {0x61, surface_key::kDown, 0},
    {0x62, surface_key::kLeft, 0},
    {0x63, surface_key::kRight, 0},
    {note::kTab, surface_key::kTab, 0},
};

const KeyButton* FindKeyButton(int n) {
  for (const KeyButton& k : kKeyButtons)
    if (k.note == n) return &k;
  return nullptr;
}

// The track a strip's toggles act on: the track, or the track it is a lane of.
Track* ToggleTarget(Track* track) {
  if (track != nullptr && track->IsChainChild() && track->GetChainHost() != nullptr) return track->GetChainHost();
  return track;
}

std::int64_t SnapToBar(const Sequence& object, std::int64_t position) {
  return object.IsTickBased() ? SnapToGrid(&object, position, grid_code::kBar) : position;
}

}  // namespace

bool MackieControlSurface::PressKeyButton(int n) {
  const KeyButton* button = FindKeyButton(n);
  if (button == nullptr) return false;
  TheSurfaceKeyEvents().keyDown(button->key);
  modifiers_ |= button->modifier;
  return true;
}

bool MackieControlSurface::ReleaseKeyButton(int n) {
  const KeyButton* button = FindKeyButton(n);
  if (button == nullptr) return false;
  TheSurfaceKeyEvents().keyUp(button->key);
  modifiers_ &= ~button->modifier;
  return true;
}

void MackieControlSurface::SendShortcut(std::uint8_t key) {
  const SurfaceKeyEvents& keys = TheSurfaceKeyEvents();
  const bool pressControl = (modifiers_ & kControlBit) == 0;
  if (pressControl) keys.keyDown(surface_key::kControl);
  keys.keyDown(key);
  keys.keyUp(key);
  if (pressControl) keys.keyUp(surface_key::kControl);
}

void MackieControlSurface::OnButtonPressed(int n) {
  pressed_[std::size_t(n)] = true;
  if (displayMode_ == kHelpMode) {
    if (n == note::kHelpSetup)
      SetDisplayMode(kMixerMode);
    else
      ShowHelpFor(n);
    return;
  }
  if (PressKeyButton(n)) return;
  const bool mixer = displayMode_ == kMixerMode;
  Arrangement* arrangement = CurrentArrangement();
  if (n < note::kSelect) {
    OnStripButton(n);
  } else if (n < note::kVPot) {
    OnSelectButton(n - note::kSelect);
  } else if (n < note::kVPot + kStrips) {
    if (displayMode_ == kArrangementMode)
      OnPower();
    else
      OnVPotPressed(n - note::kVPot);
  } else if (n == note::kBankLeft || n == note::kBankRight || n == note::kChannelLeft || n == note::kChannelRight) {
    OnBankButton(n);
  } else if (n == note::kGroupSelect) {
    bank_->groupSelectHeld = true;
    if (mixer) bank_->groupSelectUsed = false;
    bank_->changed.Emit();
  } else if (n == note::kNameValue) {
    if (mixer) bank_->SetNameDisplay(bank_->NameDisplay() == 0 ? 1 : 0);
  } else if (n == note::kClockBeats) {
    if (mixer) OnClockBeats();
  } else if (n == note::kUndo || n == note::kRedo) {
    SendShortcut(n == note::kUndo ? surface_key::kZ : surface_key::kY);
  } else if (n >= note::kMasterChain && n <= note::kBusReturns) {
    if (mixer) OnSectionButton();
  } else if (n == note::kTouch) {
    if (mixer) output_.SetLed(note::kTouch, 127);
  } else if (n == note::kParameterTracks) {
    if (mixer) bank_->ShowParameterTracks(!bank_->ShowsParameterTracks());
  } else if (n == note::kGroup) {
    if (mixer) bank_->SetGroupMode(!bank_->GroupMode());
  } else if (n == note::kHelpSetup) {
    SetDisplayMode(kHelpMode);
  } else if (n == note::kMarker) {
    if ((modifiers_ & (kAltBit | kControlBit)) != 0) {
      if (arrangement != nullptr) {
        const std::int64_t at = CursorPosition();
        engine_.AddMarkerAt((modifiers_ & kAltBit) != 0 ? SnapToBar(*arrangement, at) : at);
      }
    } else {
      markerMode_ = !markerMode_;
      output_.SetLed(note::kMarker, markerMode_ ? 127 : 0);
    }
  } else if (n == note::kLoop || n == note::kPunchIn || n == note::kPunchOut) {
    OnLoopOrPunch(n);
  } else if (n == note::kMetronome) {
    Sequence* object = engine_.CurrentObject();
    engine_.PostMetronomeObject(object != nullptr && engine_.MetronomeObject() == object ? nullptr : object);
  } else if (n == note::kPower) {
    OnPower();
  } else if (n == note::kBackward || n == note::kForward) {
    output_.SetLed(n, 127);
    if (n == note::kBackward)
      engine_.MoveToPrevious(markerMode_);
    else
      engine_.MoveToNext(markerMode_);
  } else if (n == note::kStop) {
    engine_.Stop();
  } else if (n == note::kPlay) {
    if (engine_.CurrentObject() != nullptr) engine_.TogglePlay();
  } else if (n == note::kRecord) {
    Sequence* object = engine_.CurrentObject();
    engine_.PostRecordObject(object != nullptr && engine_.RecordingObject() == object ? nullptr : object);
  } else if (n == note::kGrabEditCursor) {
    OnGrabEditCursor(true);
  }
  SetOutputPending();
}

void MackieControlSurface::OnButtonReleased(int n) {
  pressed_[std::size_t(n)] = false;
  if (displayMode_ == kHelpMode) return;
  if (ReleaseKeyButton(n)) return;
  if (n < note::kSolo) {
    const int strip = n - note::kRec;
    if ((parameterStrips_ >> strip & 1) != 0 && (recGrabbed_ >> strip & 1) != 0) {
      recGrabbed_ &= ~(1u << strip);
      if ((touched_ >> strip & 1) == 0) {
        SetFaderHold(strip, false);
        output_.SetLed(note::kRec + strip, 0);
      }
    }
  } else if (n == note::kGroupSelect) {
    OnGroupSelectReleased();
  } else if (n == note::kTouch) {
    if (displayMode_ == kMixerMode) output_.SetLed(note::kTouch, 0);
  } else if (n == note::kBackward || n == note::kForward) {
    output_.SetLed(n, 0);
  } else if (n == note::kGrabEditCursor) {
    OnGrabEditCursor(false);
  }
  SetOutputPending();
}

void MackieControlSurface::OnStripButton(int n) {
  const int strip = n % kStrips;
  if (n < note::kSolo && (parameterStrips_ >> strip & 1) != 0) {
    recGrabbed_ |= 1u << strip;
    SetFaderHold(strip, true);
    output_.SetLed(n, 127);
    return;
  }
  ToggleTrackFlag(n);
}

void MackieControlSurface::ToggleTrackFlag(int n) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = ToggleTarget(StripTrack(n % kStrips));
  Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
  if (arrangement == nullptr) return;
  const bool exclusive = modifiers_ == kShiftBit;
  std::unique_ptr<EditAction> action;
  if (n < note::kSolo)
    action = std::make_unique<ToggleTrackRecordArmAction>(token, track, exclusive);
  else if (n < note::kMute)
    action = std::make_unique<ToggleTrackSoloAction>(token, track, exclusive);
  else
    action = std::make_unique<ToggleTrackMuteAction>(token, track, exclusive);
  arrangement->PerformAction(token, std::move(action));
}

void MackieControlSurface::OnSelectButton(int strip) {
  Track* track = StripTrack(strip);
  if ((modifiers_ & kControlBit) != 0) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* faderTrack = FaderTrack(strip);
    Arrangement* arrangement = faderTrack != nullptr ? faderTrack->GetArrangement() : nullptr;
    if (arrangement != nullptr && faderTrack->Properties().gainEnabled && faderTrack->GetGain() != 0)
      arrangement->PerformAction(token, std::make_unique<SetGainValueAction>(faderTrack, 0));
    return;
  }
  if (IsPressed(note::kTouch)) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    CreateParameterTrack(token, track, parameter_kind::kLevel);
    return;
  }
  if (!bank_->groupSelectMode && !bank_->groupSelectHeld) return;
  bank_->groupSelectUsed = true;
  if (track == nullptr || track->IsParameterTrack()) return;
  Track* group = track;
  if (bank_->GroupTrack() == track) {
    if (track->Derived().masterChainMember) return;
    group = track->GetParent();
  }
  if (group == nullptr || group->GetChainHost() == nullptr) return;
  bank_->SetGroupTrack(group);
  bank_->SetGroupMode(true);
}

void MackieControlSurface::OnBankButton(int n) {
  const bool groupMode = bank_->GroupMode();
  if ((n == note::kBankLeft || n == note::kBankRight) && groupMode && bank_->groupSelectHeld) {
    bank_->groupSelectUsed = true;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Track* group = bank_->GroupTrack();
    Track* parent = group != nullptr ? group->GetParent() : nullptr;
    if (parent == nullptr) return;
    Track* sibling = n == note::kBankLeft ? parent->PreviousChild(group) : parent->NextChild(group);
    if (sibling == nullptr || sibling->Derived().masterChainMember) return;
    bank_->SetGroupTrack(sibling);
    bank_->SetBankOffset(SurfaceBankState::kGroupView, 0);
    return;
  }
  const std::int32_t page = groupMode ? 7 : 8;
  const std::int32_t offset = bank_->BankOffset();
  switch (n) {
    case note::kBankLeft:
      bank_->SetBankOffset(offset - page);
      break;
    case note::kBankRight:
      bank_->SetBankOffset(offset + page);
      break;
    case note::kChannelLeft:
      bank_->SetBankOffset(offset - 1);
      break;
    default:
      bank_->SetBankOffset(offset + 1);
      break;
  }
}

void MackieControlSurface::OnSectionButton() {
  bank_->ShowSections(IsPressed(note::kMasterChain), IsPressed(note::kMainTracks), IsPressed(note::kBusReturns));
}

void MackieControlSurface::OnGroupSelectReleased() {
  bank_->groupSelectHeld = false;
  if (displayMode_ == kMixerMode && !bank_->groupSelectUsed) bank_->groupSelectMode = !bank_->groupSelectMode;
  bank_->changed.Emit();
}

void MackieControlSurface::OnClockBeats() {
  if (modifiers_ == kShiftBit) {
    assignmentSource_ = assignmentSource_ == 0 ? 1 : 0;
    SetAssignmentNumber(assignmentSource_ == 0 ? bank_->BankOffset() + 1 : -1);
    return;
  }
  if (!timeDisplayActive_) return;
  beatsMode_ = !beatsMode_;
  output_.SetLed(note::kSmpteLed, beatsMode_ ? 0 : 127);
  output_.SetLed(note::kBeatsLed, beatsMode_ ? 127 : 0);
  lastPosition_ = -1;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateTimeDisplay();
}

void MackieControlSurface::OnLoopOrPunch(int n) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = CurrentArrangement();
  if (arrangement == nullptr) return;
  const bool shift = modifiers_ == kShiftBit;
  const bool alt = (modifiers_ & kAltBit) != 0;
  if (shift || alt) {
    const std::int64_t at = SnapToBar(*arrangement, CursorPosition());
    if (n == note::kLoop)
      engine_.SetLoopBoundary(at, alt);
    else if (n == note::kPunchIn)
      engine_.SetPunchIn(at, alt);
    else
      engine_.SetPunchOut(at, alt);
    return;
  }
  if (n == note::kLoop)
    arrangement->SetLoopEnabled(token, !arrangement->IsLoopEnabled());
  else if (n == note::kPunchIn)
    arrangement->SetPunchInEnabled(token, !arrangement->IsPunchInEnabled());
  else
    arrangement->SetPunchOutEnabled(token, !arrangement->IsPunchOutEnabled());
}

void MackieControlSurface::OnPower() {
  Sequence* object = engine_.CurrentObject();
  const std::vector<Arrangement*> arrangements = engine_.ShownArrangements();
  if (object != nullptr) {
    engine_.SelectPlayTarget(nullptr);
    const auto it = std::find(arrangements.begin(), arrangements.end(), dynamic_cast<Arrangement*>(object));
    if (it != arrangements.end()) arrangementIndex_ = int(it - arrangements.begin());
    return;
  }
  if (arrangementIndex_ >= 0 && std::size_t(arrangementIndex_) < arrangements.size())
    engine_.SelectPlayTarget(arrangements[std::size_t(arrangementIndex_)]);
}

void MackieControlSurface::OnGrabEditCursor(bool pressed) {
  const std::uint8_t led = output_.Led(note::kGrabEditCursor);
  if (pressed) {
    const bool sticky = modifiers_ == kShiftBit && led != 1;
    output_.SetLed(note::kGrabEditCursor, sticky ? 1 : 127);
    if (Arrangement* arrangement = CurrentArrangement()) {
      if (engine_.FollowsPlayCursor() && !engine_.HoldsPositions())
        arrangement->playPosition.store(engine_.PlayPosition());
    }
    engine_.HoldPositions();
  } else {
    if (led == 1) return;
    output_.SetLed(note::kGrabEditCursor, 0);
    engine_.ReleaseEditCursor();
  }
  lastPosition_ = -1;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateTimeDisplay();
}
