#pragma once
// What a main unit and its extension units show together: the sections of
// the arrangement, the bank offset of each view, group mode and the name
// display. Shared through a shared_ptr; the last unit frees it. Every
// change emits `changed`, which the units follow with a bank update.

#include <array>
#include <cstdint>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"

class Track;

class SurfaceBankState {
 public:
  // Which bank offset is in use.
  static constexpr std::int32_t kMasterChainView = 0;
  static constexpr std::int32_t kMainTracksView = 1;
  static constexpr std::int32_t kBusReturnsView = 2;
  static constexpr std::int32_t kGroupView = 3;

  std::int32_t ChannelCount() const noexcept { return channelCount_; }
  // The largest channel offset + 8 of the units sharing the bank.
  void RaiseChannelCount(std::int32_t count) noexcept;

  std::int32_t View() const noexcept { return view_; }
  std::int32_t BankOffset() const noexcept { return offsets_[std::size_t(view_)]; }
  std::int32_t BankOffset(std::int32_t view) const noexcept { return offsets_[std::size_t(view)]; }
  // The offset of the current view, not below 0.
  void SetBankOffset(std::int32_t offset);
  void SetBankOffset(std::int32_t view, std::int32_t offset);

  bool ShowsMasterChain() const noexcept { return showMasterChain_; }
  bool ShowsMainTracks() const noexcept { return showMainTracks_; }
  bool ShowsBusReturns() const noexcept { return showBusReturns_; }
  bool ShowsParameterTracks() const noexcept { return showParameterTracks_; }
  bool GroupMode() const noexcept { return groupMode_; }
  void ShowMasterChain(bool on);
  void ShowMainTracks(bool on);
  void ShowBusReturns(bool on);
  void ShowParameterTracks(bool on);
  void SetGroupMode(bool on);
  // The three sections at once, group mode off; one emission.
  void ShowSections(bool masterChain, bool mainTracks, bool busReturns);

  // None once the track is gone.
  Track* GroupTrack() const noexcept;
  void SetGroupTrack(Track* track);

  // 0 short names, 1 long names.
  std::int32_t NameDisplay() const noexcept { return nameDisplay_; }
  void SetNameDisplay(std::int32_t display);

  bool groupSelectMode = false;
  bool groupSelectHeld = false;
  bool groupSelectUsed = false;

  Signal changed;

 private:
  bool SetFlag(bool& flag, bool on);
  void FollowViewRule() noexcept;

  std::int32_t channelCount_ = 8;
  std::int32_t view_ = kMainTracksView;
  std::array<std::int32_t, 4> offsets_{};
  bool showMasterChain_ = true;
  bool showMainTracks_ = true;
  bool showBusReturns_ = true;
  bool groupMode_ = false;
  bool showParameterTracks_ = true;
  ObjectRef groupTrack_;
  std::int32_t nameDisplay_ = 0;
};
