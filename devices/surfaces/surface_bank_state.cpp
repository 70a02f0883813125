#include "devices/surfaces/surface_bank_state.h"

#include <algorithm>

#include "model/tracks/track.h"

void SurfaceBankState::RaiseChannelCount(std::int32_t count) noexcept { channelCount_ = std::max(channelCount_, count); }

void SurfaceBankState::SetBankOffset(std::int32_t offset) { SetBankOffset(view_, offset); }

void SurfaceBankState::SetBankOffset(std::int32_t view, std::int32_t offset) {
  offset = std::max(offset, 0);
  std::int32_t& slot = offsets_[std::size_t(view)];
  if (slot == offset) return;
  slot = offset;
  changed.Emit();
}

bool SurfaceBankState::SetFlag(bool& flag, bool on) {
  if (flag == on) return false;
  flag = on;
  FollowViewRule();
  return true;
}

void SurfaceBankState::FollowViewRule() noexcept {
  if (groupMode_)
    view_ = kGroupView;
  else if (showMainTracks_)
    view_ = kMainTracksView;
  else if (showMasterChain_)
    view_ = kMasterChainView;
  else if (showBusReturns_)
    view_ = kBusReturnsView;
}

void SurfaceBankState::ShowMasterChain(bool on) {
  if (SetFlag(showMasterChain_, on)) changed.Emit();
}

void SurfaceBankState::ShowMainTracks(bool on) {
  if (SetFlag(showMainTracks_, on)) changed.Emit();
}

void SurfaceBankState::ShowBusReturns(bool on) {
  if (SetFlag(showBusReturns_, on)) changed.Emit();
}

void SurfaceBankState::ShowParameterTracks(bool on) {
  if (showParameterTracks_ == on) return;
  showParameterTracks_ = on;
  changed.Emit();
}

void SurfaceBankState::SetGroupMode(bool on) {
  if (SetFlag(groupMode_, on)) changed.Emit();
}

void SurfaceBankState::ShowSections(bool masterChain, bool mainTracks, bool busReturns) {
  bool any = SetFlag(showMasterChain_, masterChain);
  any |= SetFlag(showMainTracks_, mainTracks);
  any |= SetFlag(showBusReturns_, busReturns);
  any |= SetFlag(groupMode_, false);
  if (any) changed.Emit();
}

Track* SurfaceBankState::GroupTrack() const noexcept { return static_cast<Track*>(groupTrack_.Get()); }

void SurfaceBankState::SetGroupTrack(Track* track) {
  if (GroupTrack() == track) return;
  groupTrack_.Set(track);
  changed.Emit();
}

void SurfaceBankState::SetNameDisplay(std::int32_t display) {
  if (nameDisplay_ == display) return;
  nameDisplay_ = display;
  changed.Emit();
}
