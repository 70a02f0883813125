#pragma once
// A Mackie-protocol control surface: eight channel strips (motor fader with
// touch sensor, V-Pot with LED ring, Rec, Solo, Mute and Select, a meter),
// a master fader, transport and function buttons, a jog wheel, a two-line
// LCD, a ten-digit time display and a two-digit assignment display.
//
// The engine's MIDI input thread hands it raw input (ReceiveMidi) and asks
// it for output (SendOutput); everything else runs on the GUI thread: the
// 25 ms Update parses the input and mirrors the project into the output
// state, and the signal callbacks follow the engine, the bank and the
// tracks. A main unit and its extension units share one SurfaceBankState.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "actions/curves/curve_recorder.h"
#include "actions/tracks/surface_gain_value_action.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "devices/surfaces/control_surface.h"
#include "devices/surfaces/mackie_device_link.h"
#include "devices/surfaces/mackie_help_page.h"
#include "devices/surfaces/mackie_input_parser.h"
#include "devices/surfaces/mackie_output_state.h"
#include "devices/surfaces/surface_input_ring.h"

class Arrangement;
class SetPanValueAction;
class SurfaceBankState;
class SurfaceEngineLink;
class Track;

class MackieControlSurface final : public ControlSurface, private MackieInputSink {
 public:
  static constexpr int kMixerMode = 1;
  static constexpr int kArrangementMode = 2;
  static constexpr int kHelpMode = 3;
  static constexpr std::uint32_t kShiftBit = 1;
  static constexpr std::uint32_t kControlBit = 2;
  static constexpr std::uint32_t kAltBit = 4;
  static constexpr int kStrips = MackieOutputState::kStrips;
  static constexpr int kMasterFader = 8;

  MackieControlSurface(const SurfaceSettings& settings, std::shared_ptr<SurfaceBankState> bank,
                       SurfaceEngineLink& engine);
  ~MackieControlSurface() override;

  void AssignChannelNumbers(LockToken& token) override;
  void Update() override;
  bool ReceiveMidi(const std::uint8_t* data, std::uint32_t length) override;
  void SendOutput(SurfaceMidiOutput& port) override;
  void OnOutputClosing(SurfaceMidiOutput& port) override;

  // Clears the state and marks everything the device shows for sending.
  void Reset();
  void SetDisplayMode(int mode);
  void OnPlayObjectChanged();
  void UpdateBank();
  void UpdateTransportLeds();
  void UpdateFadersAndRings();
  void UpdateLcdNames();
  void UpdateTimeDisplay();
  void ShowArrangementList();
  void SetAssignmentNumber(int number);

  int DisplayMode() const noexcept { return displayMode_; }
  std::uint32_t Modifiers() const noexcept { return modifiers_; }
  Track* StripTrack(int strip) const noexcept;
  Track* MasterFaderTrack() const noexcept;
  Arrangement* CurrentArrangement() const noexcept;
  int SelectedArrangement() const noexcept { return arrangementIndex_; }
  SurfaceBankState& Bank() noexcept { return *bank_; }
  const std::shared_ptr<SurfaceBankState>& SharedBank() const noexcept { return bank_; }
  const MackieOutputState& Output() const noexcept { return output_; }
  const MackieDeviceLink& Link() const noexcept { return link_; }
  const MackieHelpPage& Help() const noexcept { return help_; }

 private:
  // Input messages (from Update).
  void OnNote(std::uint8_t note, std::uint8_t velocity) override;
  void OnControl(std::uint8_t controller, std::uint8_t value) override;
  void OnPitchBend(std::uint8_t channel, std::uint8_t lsb, std::uint8_t msb) override;
  void OnSysEx(const std::uint8_t* data, std::size_t length) override;
  void ApplyPendingInput();
  void UpdateMeters();

  // Banks and strips.
  void FillSectionBank(Arrangement& arrangement);
  void FillGroupBank(Arrangement& arrangement);
  void SetStripTrack(int strip, Track* track);
  void UpdateStripLeds(LockToken& token);
  void UpdateSectionLeds(Arrangement* arrangement);
  Track* FaderTrack(int fader) const;
  bool IsParameterStrip(int fader) const noexcept { return fader < kStrips && (parameterStrips_ >> fader & 1) != 0; }
  void UpdateParameterFader(int strip, LockToken& token);

  // Edits.
  void OnFaderMoved(int fader, int position);
  void SetFaderHold(int fader, bool held);
  void OnVPotTurned(int strip, int steps);
  void OnVPotPressed(int strip);
  void MovePan(LockToken& token, Track& track, int pan);
  void OnJogWheel(int steps);
  void MoveArrangementSelection(int steps);
  // Help mode and the arrangement selection scroll with V-Pots and the jog
  // wheel; false in the mixer.
  bool ScrollOutsideMixer(int steps);

  // Buttons.
  void OnButtonPressed(int note);
  void OnButtonReleased(int note);
  void OnStripButton(int note);
  void ToggleTrackFlag(int note);
  void OnSelectButton(int strip);
  // Touch with Select or a V-Pot press: the track's level (4) or pan (5)
  // parameter track.
  void CreateParameterTrack(LockToken& token, Track* track, std::uint8_t kind);
  void OnBankButton(int note);
  void OnSectionButton();
  void OnGroupSelectReleased();
  void OnClockBeats();
  void OnPower();
  void OnGrabEditCursor(bool pressed);
  void OnLoopOrPunch(int note);
  bool PressKeyButton(int note);
  bool ReleaseKeyButton(int note);
  void SendShortcut(std::uint8_t key);
  void ShowHelpFor(int note);
  std::int64_t CursorPosition() const;
  bool IsPressed(int note) const noexcept { return pressed_[std::size_t(note)]; }

  static void OnPlayObjectSignal(void* self);
  static void OnBankSignal(void* self);
  static void OnStripsSignal(void* self);
  static void OnTransportSignal(void* self);
  static void OnArrangementListSignal(void* self);

  std::shared_ptr<SurfaceBankState> bank_;
  SurfaceEngineLink& engine_;
  MackieDeviceLink link_;
  MackieOutputState output_;
  SurfaceInputRing input_;
  MackieInputParser parser_;
  MackieHelpPage help_;

  // Modes.
  std::atomic<int> displayMode_{0};  // also read by the sending thread
  std::int32_t nameDisplayShown_ = 0;
  int assignmentSource_ = 0;  // 0 bank number, 1 processor load
  int assignmentNumber_ = -1;
  std::uint32_t modifiers_ = 0;
  std::array<bool, 119> pressed_{};
  bool markerMode_ = false;

  // Project links.
  ObjectRef current_;
  ObjectRef masterFader_;
  std::array<ObjectRef, kStrips> strips_;
  std::array<CurveRecorder, kStrips> recorders_;
  std::uint32_t parameterStrips_ = 0;
  bool timeDisplayActive_ = false;
  bool beatsMode_ = true;
  std::int64_t lastPosition_ = -1;

  // Undo merging.
  SurfaceGainGesture gainGesture_;
  SetPanValueAction* pendingPan_ = nullptr;
  const Track* pendingPanTrack_ = nullptr;
  std::uint32_t pendingPanStamp_ = 0;

  int arrangementCount_ = 0;
  int arrangementIndex_ = 0;

  // Input state.
  std::uint32_t touched_ = 0;
  std::uint32_t recGrabbed_ = 0;
  std::uint32_t held_ = 0;
  std::uint32_t movedFaders_ = 0;
  std::array<int, MackieOutputState::kFaders> incomingFader_{};
  std::uint32_t turnedVPots_ = 0;
  std::array<int, kStrips> vpotDelta_{};
  std::array<int, kStrips> vpotPosition_{};
  int jogDelta_ = 0;
  int externalController_ = -1;

  // Meters.
  std::array<int, kStrips> heldLevel_{};
  std::array<std::uint32_t, kStrips> levelTime_{};

  SignalCallback playObjectSignal_;
  SignalCallback bankSignal_;
  SignalCallback stripsSignal_;
  SignalCallback transportSignal_;
  SignalCallback arrangementListSignal_;
};
