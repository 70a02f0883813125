// What the strips of a Mackie surface show: the bank of tracks, their LEDs,
// fader positions, V-Pot rings and names.

#include <algorithm>
#include <mutex>
#include <string>

#include "core/text/utf8.h"
#include "devices/surfaces/control_surface_manager.h"
#include "devices/surfaces/mackie_control_surface.h"
#include "devices/surfaces/mackie_fader_curve.h"
#include "devices/surfaces/surface_bank_state.h"
#include "devices/surfaces/surface_button_table.h"
#include "devices/surfaces/surface_fader_holds.h"
#include "devices/surfaces/surface_track_queries.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

constexpr std::uint8_t kOn = 127;
constexpr std::uint8_t kDerived = 1;

std::uint8_t FlagLed(bool own, bool derived) { return own ? kOn : derived ? kDerived : 0; }

// The eligible tracks a fill takes from `offset` on, `count` at most.
std::vector<Track*> Window(const std::vector<Track*>& all, std::int32_t offset, std::int32_t count) {
  std::vector<Track*> window;
  for (std::size_t i = std::size_t(std::max(offset, 0)); i < all.size() && window.size() < std::size_t(count); ++i)
    window.push_back(all[i]);
  return window;
}

// Pulls the view's offset back by the shortfall of a window; true when it moved.
bool PullBack(SurfaceBankState& bank, std::int32_t view, std::size_t got, std::int32_t wanted) {
  const std::int32_t offset = bank.BankOffset(view);
  if (std::int32_t(got) >= wanted || offset == 0) return false;
  bank.SetBankOffset(view, std::max(offset - (wanted - std::int32_t(got)), 0));
  return true;
}

}  // namespace

Track* MackieControlSurface::FaderTrack(int fader) const {
  Track* track = fader == kMasterFader ? MasterFaderTrack() : StripTrack(fader);
  if (track == nullptr) return nullptr;
  return IsParameterStrip(fader) ? track : track->FindFaderTrack();
}

void MackieControlSurface::UpdateBank() {
  Arrangement* arrangement = CurrentArrangement();
  if (arrangement == nullptr) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      for (int i = 0; i < kStrips; ++i) SetStripTrack(i, nullptr);
    }
    masterFader_.Reset();
    bank_->SetBankOffset(0);
    SetAssignmentNumber(-1);
  } else {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* master = FindMasterFaderTrack(*arrangement);
    if (bank_->GroupMode()) {
      Track* group = bank_->GroupTrack();
      if ((group == nullptr || group->GetArrangement() == nullptr) && master != nullptr) {
        Track* t = master;
        while (t != nullptr && t->Derived().masterChainMember) t = Track::NextInTree(&arrangement->MasterTrack(), t);
        if (t != nullptr && t->GetParent() != nullptr && t->GetParent()->GetChainHost() != nullptr)
          bank_->SetGroupTrack(t->GetParent());
      }
      FillGroupBank(*arrangement);
    } else {
      FillSectionBank(*arrangement);
    }
    if (ControlSurfaceManager* manager = TheControlSurfaceManager()) manager->PostChannelNumbering();
    UpdateStripLeds(token);
    masterFader_.Set(master, &bankSignal_);
    if (master != nullptr) stripsSignal_.ConnectTo(master->Changed);
    if (assignmentSource_ == 0) SetAssignmentNumber(bank_->BankOffset() + 1);
  }
  UpdateSectionLeds(arrangement);
  UpdateFadersAndRings();
}

void MackieControlSurface::FillSectionBank(Arrangement& arrangement) {
  const std::vector<Track*> all = SectionTracks(arrangement, *bank_);
  const std::int32_t count = bank_->ChannelCount();
  std::vector<Track*> window = Window(all, bank_->BankOffset(), count);
  if (PullBack(*bank_, bank_->View(), window.size(), count)) window = Window(all, bank_->BankOffset(), count);
  for (int i = 0; i < kStrips; ++i) {
    const std::size_t index = std::size_t(ChannelOffset() + i);
    SetStripTrack(i, index < window.size() ? window[index] : nullptr);
  }
}

void MackieControlSurface::FillGroupBank(Arrangement&) {
  Track* group = bank_->GroupTrack();
  if (group == nullptr) {
    for (int i = 0; i < kStrips; ++i) SetStripTrack(i, nullptr);
    bank_->SetBankOffset(SurfaceBankState::kGroupView, 0);
    return;
  }
  const std::vector<Track*> all = GroupChildren(*group, *bank_);
  const std::int32_t count = bank_->ChannelCount() - 1;
  const std::int32_t view = SurfaceBankState::kGroupView;
  std::vector<Track*> window = Window(all, bank_->BankOffset(view), count);
  if (PullBack(*bank_, view, window.size(), count)) window = Window(all, bank_->BankOffset(view), count);
  std::array<Track*, kStrips> shown{};
  if (IsMainUnit()) shown[0] = group;
  for (std::size_t j = 0; j < window.size(); ++j) {
    const int strip = int(j) - ChannelOffset() + 1;
    if (strip >= 0 && strip < kStrips && !(IsMainUnit() && strip == 0)) shown[std::size_t(strip)] = window[j];
  }
  for (int i = 0; i < kStrips; ++i) SetStripTrack(i, shown[std::size_t(i)]);
}

void MackieControlSurface::SetStripTrack(int strip, Track* track) {
  Track* previous = StripTrack(strip);
  if (previous == track) return;
  if (previous != nullptr && previous->surfaceStrip != -1) {
    previous->surfaceStrip = -1;
    previous->Changed.Emit();
    if (Arrangement* a = previous->GetArrangement()) a->SurfaceStripsChanged.Emit();
  }
  recGrabbed_ &= ~(1u << strip);
  SetFaderHold(strip, false);
  strips_[std::size_t(strip)].Set(track, &bankSignal_);
  recorders_[std::size_t(strip)].Attach(track);
}

void MackieControlSurface::UpdateStripLeds(LockToken&) {
  stripsSignal_.DisconnectFromAll();
  for (int i = 0; i < kStrips; ++i) {
    Track* track = StripTrack(i);
    const std::uint32_t bit = 1u << i;
    if (track == nullptr) {
      for (int family : {surface_note::kRec, surface_note::kSolo, surface_note::kMute, surface_note::kSelect})
        output_.SetLed(family + i, 0);
      parameterStrips_ &= ~bit;
      continue;
    }
    stripsSignal_.ConnectTo(track->Changed);
    if (!track->IsParameterTrack() && !track->HasFaderControl())
      if (Track* fader = track->FindFaderTrack()) stripsSignal_.ConnectTo(fader->Changed);
    const bool parameter = track->IsParameterTrack() && track->GetParameter() != nullptr;
    const TrackProperties& p = track->Properties();
    const TrackDerived& d = track->Derived();
    if (parameter != ((parameterStrips_ & bit) != 0)) {
      recGrabbed_ &= ~bit;
      SetFaderHold(i, false);
      parameterStrips_ ^= bit;
      if (parameter) output_.SetLed(surface_note::kRec + i, 0);
    }
    if (!parameter) output_.SetLed(surface_note::kRec + i, FlagLed(p.recordArm, d.recordActive));
    output_.SetLed(surface_note::kSolo + i, FlagLed(p.solo, d.soloed));
    output_.SetLed(surface_note::kMute + i, FlagLed(p.mute, track->silent));
  }
}

void MackieControlSurface::UpdateSectionLeds(Arrangement* arrangement) {
  const bool on = arrangement != nullptr;
  const bool sections = on && !bank_->GroupMode();
  output_.SetLed(surface_note::kMasterChain, sections && bank_->ShowsMasterChain() ? kOn : 0);
  output_.SetLed(surface_note::kMainTracks, sections && bank_->ShowsMainTracks() ? kOn : 0);
  output_.SetLed(surface_note::kBusReturns, sections && bank_->ShowsBusReturns() ? kOn : 0);
  output_.SetLed(surface_note::kGroup, on && bank_->GroupMode() ? kOn : 0);
  output_.SetLed(surface_note::kParameterTracks, on && bank_->ShowsParameterTracks() ? kOn : 0);
  output_.SetLed(surface_note::kGroupSelect,
                 on && (bank_->groupSelectMode || bank_->groupSelectHeld) ? kOn : 0);
  bool anySolo = false;
  if (on)
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr && !anySolo; t = arrangement->TrackAfter(t))
      anySolo = t->Properties().solo;
  output_.SetLed(surface_note::kRudeSoloLight, anySolo ? kOn : 0);
  SetOutputPending();
}

void MackieControlSurface::UpdateFadersAndRings() {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    for (int fader = 0; fader <= kMasterFader; ++fader) {
      Track* track = fader == kMasterFader ? MasterFaderTrack() : StripTrack(fader);
      if (track == nullptr || track->IsParameterTrack()) {
        if (fader < kStrips) output_.SetRing(fader, 0);
        continue;
      }
      Track* gainTrack = track->FindFaderTrack();
      if (gainTrack == nullptr) {
        if (fader < kStrips) output_.SetRing(fader, 0);
        continue;
      }
      const TrackProperties& p = gainTrack->Properties();
      if (p.gainEnabled) output_.SetFader(fader, std::uint16_t(FaderPositionFromGain(gainTrack->GetGain())));
      if (fader < kStrips)
        output_.SetRing(fader, p.panEnabled && gainTrack->Derived().pannable ? PanRingValue(gainTrack->GetPan()) : 0);
    }
    UpdateLcdNames();
  }
  SetOutputPending();
}

void MackieControlSurface::UpdateLcdNames() {
  if (displayMode_ != kMixerMode) return;
  std::lock_guard hold(output_.LcdLock());
  output_.ClearLcdLocked();
  const bool longNames = bank_->NameDisplay() == 1;
  constexpr int kLine = MackieOutputState::kLcdLine;
  for (int i = 0; i < kStrips; ++i) {
    Track* track = StripTrack(i);
    if (track == nullptr) {
      output_.SetMeterMode(i, 1);
      continue;
    }
    output_.SetMeterMode(i, longNames ? 1 : IsAudioTrack(*track) ? 3 : 1);
    const std::string name = ToUtf8(SurfaceTrackName(*track));
    if (longNames) {
      const int at = kLine * (i % 2) + 7 * i;
      if (i > 0) output_.WriteLcdTextLocked(at - 1, "|");
      output_.WriteLcdTextLocked(at, std::string_view(name).substr(0, 13));
    } else {
      std::string cell = name.substr(0, 6);
      cell.resize(6, ' ');
      output_.WriteLcdTextLocked((track->IsParameterTrack() ? kLine : 0) + 7 * i, cell);
    }
  }
  if (!longNames && bank_->GroupMode() && bank_->GroupTrack() != nullptr && IsMainUnit()) {
    output_.WriteLcdTextLocked(7, "|");
    output_.WriteLcdTextLocked(kLine + 7, "|");
  }
  output_.MarkLcdDirty();
}
