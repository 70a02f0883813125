// What a Mackie surface's faders, V-Pots and jog wheel do to the project:
// gain and pan edits that merge into one undo step per gesture, and cursor
// moves.

#include <algorithm>
#include <cmath>
#include <memory>

#include "actions/tracks/track_value_actions.h"
#include "devices/surfaces/mackie_control_surface.h"
#include "devices/surfaces/mackie_fader_curve.h"
#include "devices/surfaces/surface_button_table.h"
#include "devices/surfaces/surface_engine_link.h"
#include "devices/surfaces/surface_fader_holds.h"
#include "devices/surfaces/surface_parameter_tracks.h"
#include "model/devices/parameter.h"
#include "model/arrangement/arrangement.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"

namespace {

constexpr int kEighthNoteGrid = grid_code::kStraight | 3;
constexpr int kPanStep = 5;
constexpr int kVPotRange = 126;

}  // namespace

void MackieControlSurface::OnFaderMoved(int fader, int position) {
  if (position == output_.Fader(fader)) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = fader == kMasterFader ? MasterFaderTrack() : StripTrack(fader);
  Track* faderTrack = FaderTrack(fader);
  if (track == nullptr || faderTrack == nullptr) return;
  const void* holder = SurfaceFaderHolder(*faderTrack);
  if (holder != nullptr && holder != this) return;  // another surface has it
  if (IsParameterStrip(fader)) {
    CurveRecorder& recorder = recorders_[std::size_t(fader)];
    const double value = position / double(kFaderTopPosition);
    recorder.Locate(token, CursorPosition());
    recorder.WriteValue(token, false, 0, value);
    SetSurfaceHeldValue(*faderTrack, float(value));
    output_.SetFader(fader, std::uint16_t(position));
    SetOutputPending();
    return;
  }
  if (track->IsParameterTrack()) return;
  if (!faderTrack->Properties().gainEnabled) return;
  const int gain = GainFromFaderPosition(position);
  if (gain != faderTrack->GetGain()) gainGesture_.Move(token, *faderTrack, gain);
  // The motor fader settles where the resulting gain sits.
  output_.SetFader(fader, std::uint16_t(FaderPositionFromGain(faderTrack->GetGain())), true);
  SetOutputPending();
}

void MackieControlSurface::SetFaderHold(int fader, bool held) {
  const std::uint32_t bit = 1u << fader;
  if (((held_ & bit) != 0) == held) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* faderTrack = FaderTrack(fader);
  CurveRecorder* recorder = IsParameterStrip(fader) ? &recorders_[std::size_t(fader)] : nullptr;
  if (held) {
    if (faderTrack == nullptr || !HoldSurfaceFader(*faderTrack, this)) return;
    held_ |= bit;
    if (recorder != nullptr) {
      const double value = output_.Fader(fader) / double(kFaderTopPosition);
      recorder->Locate(token, CursorPosition());
      recorder->BeginStroke(token, false, 0);
      SetSurfaceHeldValue(*faderTrack, float(value));
    }
    return;
  }
  if (faderTrack != nullptr && SurfaceFaderHolder(*faderTrack) == this) {
    if (recorder != nullptr && recorder->IsActive()) {
      recorder->WriteValue(token, false, 0, SurfaceHeldValue(*faderTrack));
      recorder->EndStroke();
    }
    ReleaseSurfaceFader(*faderTrack, this);
  }
  held_ &= ~bit;
  // The next gesture is a new undo step.
  if (held_ == 0) gainGesture_ = SurfaceGainGesture();
}

void MackieControlSurface::MovePan(LockToken& token, Track& track, int pan) {
  pan = std::clamp(pan, -100, 100);
  if (pan == track.GetPan()) return;
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  UndoHistory& history = arrangement->History();
  if (pendingPan_ != nullptr && pendingPanTrack_ == &track && history.ChangeCounter() == pendingPanStamp_ &&
      history.Last() == pendingPan_) {
    pendingPan_->SetNewValue(pan);
    track.SetPan(token, pan);
    return;
  }
  auto action = std::make_unique<SetPanValueAction>(&track, pan);
  SetPanValueAction* raw = action.get();
  arrangement->PerformAction(token, std::move(action));
  pendingPan_ = history.Last() == raw ? raw : nullptr;
  pendingPanTrack_ = &track;
  pendingPanStamp_ = history.ChangeCounter();
}

bool MackieControlSurface::ScrollOutsideMixer(int steps) {
  if (displayMode_ == kHelpMode) {
    help_.Scroll(steps, output_);
    SetOutputPending();
    return true;
  }
  if (displayMode_ == kArrangementMode) {
    MoveArrangementSelection(steps);
    return true;
  }
  return false;
}

void MackieControlSurface::OnVPotTurned(int strip, int steps) {
  if (ScrollOutsideMixer(steps)) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = StripTrack(strip);
  Track* panTrack = track != nullptr ? track->FindFaderTrack() : nullptr;
  if (panTrack == nullptr || !panTrack->Properties().panEnabled || !panTrack->Derived().pannable) return;
  int pan = 0;
  if (link_.IsIdentified()) {
    pan = panTrack->GetPan() + steps * (modifiers_ == kShiftBit ? 1 : kPanStep);
  } else {
    pan = (vpotPosition_[std::size_t(strip)] + kVPotRange) * 201 / 253 - 100;
  }
  MovePan(token, *panTrack, pan);
}

void MackieControlSurface::CreateParameterTrack(LockToken& token, Track* track, std::uint8_t kind) {
  SurfaceParameterTrackMaker make = TheSurfaceParameterTrackMaker();
  if (track == nullptr || make == nullptr) return;
  if (Parameter* parameter = FindSurfaceTrackParameter(*track, kind)) make(token, *track, parameter, nullptr);
}

void MackieControlSurface::OnVPotPressed(int strip) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = StripTrack(strip);
  Track* panTrack = track != nullptr ? track->FindFaderTrack() : nullptr;
  // Touch + press: the pan parameter track; the pan stays as it is.
  if (IsPressed(surface_note::kTouch)) {
    CreateParameterTrack(token, panTrack, parameter_kind::kPan);
    return;
  }
  if (panTrack == nullptr) return;
  vpotPosition_[std::size_t(strip)] = 0;
  if (panTrack->Properties().panEnabled && panTrack->GetPan() != 0) MovePan(token, *panTrack, 0);
}

void MackieControlSurface::OnJogWheel(int steps) {
  if (ScrollOutsideMixer(steps)) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = engine_.CurrentObject();
  if (object == nullptr) return;
  const std::int64_t start =
      engine_.FollowsPlayCursor() && !engine_.HoldsPositions() ? engine_.PlayPosition() : object->playPosition.load();
  std::int64_t position = start;
  if (object->IsTickBased()) {
    for (int i = 0; i < steps; ++i) position = SnapToGridCeil(object, position + 1, kEighthNoteGrid);
    for (int i = 0; i > steps; --i) position = SnapToGridFloor(object, position - 1, kEighthNoteGrid);
  } else {
    position += std::int64_t(steps) * object->EffectiveSampleRate() / 10;
  }
  engine_.SetPosition(std::max<std::int64_t>(position, 0));
}

void MackieControlSurface::UpdateParameterFader(int strip, LockToken& token) {
  Track* track = StripTrack(strip);
  if (track == nullptr) return;
  CurveRecorder& recorder = recorders_[std::size_t(strip)];
  recorder.Locate(token, lastPosition_ < 0 ? 0 : lastPosition_);
  const bool held = SurfaceFaderHolder(*track) != nullptr;
  const double value = held ? SurfaceHeldValue(*track) : recorder.CurrentValue();
  if (value < 0.0) return;
  output_.SetFader(strip, std::uint16_t(std::lround(value * kFaderTopPosition)));
}
