#include "devices/surfaces/mackie_control_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "devices/surfaces/control_surface_manager.h"
#include "devices/surfaces/mackie_load_display.h"
#include "devices/surfaces/mackie_output_writer.h"
#include "devices/surfaces/mackie_time_display.h"
#include "devices/surfaces/surface_bank_state.h"
#include "devices/surfaces/surface_button_table.h"
#include "devices/surfaces/surface_engine_link.h"
#include "devices/surfaces/surface_key_events.h"
#include "devices/surfaces/surface_midi_output.h"
#include "engine/play_timeline.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

constexpr std::uint32_t kMeterFallMs = 150;
constexpr int kMeterTop = 12;
constexpr int kVPotLimit = 126;

// A peak this old no longer shows.
constexpr std::uint32_t kLoadPeakMs = 3000;

int RelativeValue(std::uint8_t value) { return (value & 0x40) != 0 ? -(value & 0x3F) : (value & 0x3F); }

int MeterLevel(float peak) {
  if (peak < 0.001f) return 0;
  if (peak > 1.0f) return kMeterTop;
  return int(std::lround(kMeterTop * std::cbrt(double(peak))));
}

}  // namespace

MackieControlSurface::MackieControlSurface(const SurfaceSettings& settings, std::shared_ptr<SurfaceBankState> bank,
                                           SurfaceEngineLink& engine)
    : ControlSurface(settings),
      bank_(std::move(bank)),
      engine_(engine),
      playObjectSignal_(this, &OnPlayObjectSignal),
      bankSignal_(this, &OnBankSignal),
      stripsSignal_(this, &OnStripsSignal),
      transportSignal_(this, &OnTransportSignal),
      arrangementListSignal_(this, &OnArrangementListSignal) {
  playObjectSignal_.SetPriority(3);
  transportSignal_.SetPriority(2);
  bankSignal_.SetPriority(1);
  bank_->RaiseChannelCount(ChannelOffset() + kStrips);
  playObjectSignal_.ConnectTo(engine_.ObjectsChanged());
  bankSignal_.ConnectTo(bank_->changed);
  arrangementListSignal_.ConnectTo(engine_.ShownArrangementsChanged());
  Reset();
}

MackieControlSurface::~MackieControlSurface() {
  const SurfaceKeyEvents& keys = TheSurfaceKeyEvents();
  if ((modifiers_ & kShiftBit) != 0) keys.keyUp(surface_key::kShift);
  if ((modifiers_ & kControlBit) != 0) keys.keyUp(surface_key::kControl);
  if ((modifiers_ & kAltBit) != 0) keys.keyUp(surface_key::kMenu);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (int i = 0; i < kStrips; ++i) SetStripTrack(i, nullptr);
    for (int i = 0; i <= kMasterFader; ++i) SetFaderHold(i, false);
  }
  playObjectSignal_.DisconnectFromAll();
  bankSignal_.DisconnectFromAll();
  stripsSignal_.DisconnectFromAll();
  transportSignal_.DisconnectFromAll();
  arrangementListSignal_.DisconnectFromAll();
  for (SignalCallback* s :
       {&playObjectSignal_, &bankSignal_, &stripsSignal_, &transportSignal_, &arrangementListSignal_})
    s->CancelPending();
}

void MackieControlSurface::OnPlayObjectSignal(void* self) { static_cast<MackieControlSurface*>(self)->OnPlayObjectChanged(); }
void MackieControlSurface::OnBankSignal(void* self) { static_cast<MackieControlSurface*>(self)->UpdateBank(); }
void MackieControlSurface::OnStripsSignal(void* self) { static_cast<MackieControlSurface*>(self)->UpdateFadersAndRings(); }
void MackieControlSurface::OnTransportSignal(void* self) { static_cast<MackieControlSurface*>(self)->UpdateTransportLeds(); }
void MackieControlSurface::OnArrangementListSignal(void* self) {
  static_cast<MackieControlSurface*>(self)->ShowArrangementList();
}

Arrangement* MackieControlSurface::CurrentArrangement() const noexcept {
  return static_cast<Arrangement*>(static_cast<DatabaseObject*>(current_.Get()));
}

Track* MackieControlSurface::StripTrack(int strip) const noexcept {
  return static_cast<Track*>(strips_[std::size_t(strip)].Get());
}

Track* MackieControlSurface::MasterFaderTrack() const noexcept { return static_cast<Track*>(masterFader_.Get()); }

void MackieControlSurface::Reset() {
  assignmentSource_ = 0;
  assignmentNumber_ = -1;
  nameDisplayShown_ = 0;
  pressed_.fill(false);
  modifiers_ = 0;
  parameterStrips_ = 0;
  timeDisplayActive_ = false;
  beatsMode_ = true;
  lastPosition_ = -1;
  gainGesture_ = SurfaceGainGesture();
  pendingPan_ = nullptr;
  pendingPanTrack_ = nullptr;
  arrangementIndex_ = 0;
  touched_ = recGrabbed_ = held_ = movedFaders_ = turnedVPots_ = 0;
  incomingFader_.fill(0);
  vpotDelta_.fill(0);
  vpotPosition_.fill(0);
  jogDelta_ = 0;
  externalController_ = -1;
  heldLevel_.fill(0);
  levelTime_.fill(0);
  help_.Clear();
  output_.Reset();
  displayMode_ = 0;
  SetDisplayMode(kMixerMode);
  for (int note = 0; note < surface_note::kCount; ++note)
    if (SurfaceButtonAt(note).hasLed) output_.SetLed(note, output_.Led(note), true);
  for (int i = 0; i < kStrips; ++i) {
    output_.SetRing(i, 0, true);
    output_.SetMeterMode(i, output_.MeterMode(i), true);
    output_.SetOverload(i, false, true);
  }
  for (int i = 0; i < MackieOutputState::kDisplayChars; ++i) output_.SetDisplayChar(i, ' ', true);
  SetOutputPending();
  arrangementListSignal_.Post();
  playObjectSignal_.Post();
}

bool MackieControlSurface::ReceiveMidi(const std::uint8_t* data, std::uint32_t length) {
  input_.Write(data, length);
  return true;
}

void MackieControlSurface::SendOutput(SurfaceMidiOutput& port) {
  ClearOutputPending();
  WriteMackieOutput(output_, link_, displayMode_ == kMixerMode, port);
}

void MackieControlSurface::OnOutputClosing(SurfaceMidiOutput& port) {
  if (!link_.IsIdentified()) return;
  std::vector<std::uint8_t> goodbye = link_.Message(MackieDeviceLink::kGoOffline);
  goodbye.push_back(0x00);
  goodbye.push_back(0xF7);
  auto data = std::make_unique<std::uint8_t[]>(goodbye.size());
  std::copy(goodbye.begin(), goodbye.end(), data.get());
  port.QueueBytes(std::move(data), std::uint32_t(goodbye.size()));
}

void MackieControlSurface::Update() {
  if (CurrentArrangement() != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    UpdateMeters();
    UpdateTimeDisplay();
    for (int strip = 0; strip < kStrips; ++strip)
      if (IsParameterStrip(strip)) UpdateParameterFader(strip, token);
    if (assignmentSource_ == 1) {
      double peak = 0.0;
      std::uint32_t peakTime = 0;
      const bool hasPeak = engine_.LoadPeak(peak, peakTime);
      const int load = DisplayedLoadPercent(engine_.ProcessorLoad(), hasPeak ? peak : 0.0,
                                            hasPeak ? engine_.Milliseconds() - peakTime : kLoadPeakMs);
      if (assignmentNumber_ < 0 || std::abs(load - assignmentNumber_) > 1) SetAssignmentNumber(load);
    }
  }
  parser_.Parse(input_, *this);
  ApplyPendingInput();
  const bool groupSelect = bank_->groupSelectMode || bank_->groupSelectHeld;
  output_.SetLed(surface_note::kGroupSelect, displayMode_ == kMixerMode && groupSelect ? 127 : 0);
  if (bank_->NameDisplay() != nameDisplayShown_) {
    nameDisplayShown_ = bank_->NameDisplay();
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    UpdateLcdNames();
  }
  SetOutputPending();
}

void MackieControlSurface::UpdateMeters() {
  const std::uint32_t now = engine_.Milliseconds();
  for (int i = 0; i < kStrips; ++i) {
    // The device lets its meter fall by itself; the held level follows it.
    while (heldLevel_[std::size_t(i)] > 0 && now - levelTime_[std::size_t(i)] >= kMeterFallMs) {
      --heldLevel_[std::size_t(i)];
      levelTime_[std::size_t(i)] += kMeterFallMs;
    }
    Track* track = StripTrack(i);
    Track* meter = track != nullptr ? track->FindMeterTrack() : nullptr;
    float peak = 0.0f;
    int clips = 0;
    if (meter == nullptr || !engine_.ReadMeter(*meter, peak, clips)) continue;
    const int level = MeterLevel(peak);
    if (level > heldLevel_[std::size_t(i)]) {
      heldLevel_[std::size_t(i)] = level;
      levelTime_[std::size_t(i)] = now;
      output_.SendMeterLevel(i, std::uint8_t(level));
    }
    output_.SetOverload(i, clips > 0 || peak > 1.0f);
  }
}

void MackieControlSurface::OnNote(std::uint8_t note, std::uint8_t velocity) {
  ApplyPendingInput();
  if (note >= surface_note::kFaderTouch && note < surface_note::kFaderTouch + 9) {
    const int fader = note - surface_note::kFaderTouch;
    if (velocity != 0)
      touched_ |= 1u << fader;
    else
      touched_ &= ~(1u << fader);
    const bool held = ((touched_ | recGrabbed_) >> fader & 1) != 0;
    SetFaderHold(fader, held);
    if (fader < kStrips && (parameterStrips_ >> fader & 1) != 0)
      output_.SetLed(surface_note::kRec + fader, held ? 127 : 0);
    return;
  }
  if (note > surface_note::kLast) return;
  if (velocity != 0)
    OnButtonPressed(note);
  else
    OnButtonReleased(note);
}

void MackieControlSurface::OnControl(std::uint8_t controller, std::uint8_t value) {
  if (controller == 0x3C) {
    jogDelta_ += RelativeValue(value);
  } else if (controller == 0x2E) {
    externalController_ = value;
  } else if (controller >= 0x10 && controller <= 0x17) {
    const int strip = controller - 0x10;
    turnedVPots_ |= 1u << strip;
    vpotDelta_[std::size_t(strip)] += RelativeValue(value);
    int& position = vpotPosition_[std::size_t(strip)];
    position = std::clamp(position + RelativeValue(value), -kVPotLimit, kVPotLimit);
  }
}

void MackieControlSurface::OnPitchBend(std::uint8_t channel, std::uint8_t lsb, std::uint8_t msb) {
  if (channel > kMasterFader) return;
  incomingFader_[channel] = (msb << 3 | lsb >> 4) & 0x3FF;
  movedFaders_ |= 1u << channel;
}

void MackieControlSurface::OnSysEx(const std::uint8_t* data, std::size_t length) {
  if (link_.HandleSysEx(data, length) == MackieDeviceLink::Event::ConnectionConfirmed) {
    bank_->ShowMasterChain(false);
    Reset();
  }
  SetOutputPending();
}

void MackieControlSurface::ApplyPendingInput() {
  for (int fader = 0; fader <= kMasterFader; ++fader)
    if ((movedFaders_ >> fader & 1) != 0) OnFaderMoved(fader, incomingFader_[std::size_t(fader)]);
  movedFaders_ = 0;
  for (int strip = 0; strip < kStrips; ++strip) {
    if ((turnedVPots_ >> strip & 1) == 0) continue;
    const int steps = std::exchange(vpotDelta_[std::size_t(strip)], 0);
    OnVPotTurned(strip, steps);
  }
  turnedVPots_ = 0;
  if (const int steps = std::exchange(jogDelta_, 0); steps != 0) OnJogWheel(steps);
  externalController_ = -1;
}

void MackieControlSurface::SetAssignmentNumber(int number) {
  assignmentNumber_ = number;
  if (number >= 0) {
    output_.SetDisplayChar(0, char('0' + number / 10 % 10));
    output_.SetDisplayChar(1, char('0' + number % 10));
  } else {
    output_.SetDisplayChar(0, ' ');
    output_.SetDisplayChar(1, ' ');
  }
  SetOutputPending();
}

std::int64_t MackieControlSurface::CursorPosition() const {
  Arrangement* arrangement = CurrentArrangement();
  const bool editCursor = engine_.HoldsPositions() || output_.Led(surface_note::kGrabEditCursor) != 0;
  if (arrangement != nullptr && editCursor) return arrangement->playPosition.load();
  return engine_.PlayPosition();
}

void MackieControlSurface::UpdateTimeDisplay() {
  Arrangement* arrangement = CurrentArrangement();
  if (arrangement == nullptr) return;
  const std::int64_t position = CursorPosition();
  if (position == lastPosition_) return;
  lastPosition_ = position;
  TimeDigits digits;
  if (timeDisplayActive_ && beatsMode_) {
    const SignatureEntry* segment = arrangement->FindSignatureSegment(position);
    const BarBeat at = segment != nullptr
                           ? BarBeatAt(position, segment->start, segment->barIndex + 1, segment->barLength,
                                       segment->denominator)
                           : BarBeatAt(position, 0, 1, 65536, 4);
    digits = BeatsDigits(at);
  } else {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    digits = ClockDigits(arrangement->ToMicroseconds(token, position) / 10000);
  }
  for (int i = 0; i < 10; ++i) output_.SetDisplayChar(2 + i, digits[std::size_t(i)]);
  SetOutputPending();
}

void MackieControlSurface::UpdateTransportLeds() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = CurrentArrangement();
  const bool playing = arrangement != nullptr && arrangement->IsPlaying();
  output_.SetLed(surface_note::kStop, arrangement != nullptr && !playing ? 127 : 0);
  output_.SetLed(surface_note::kPlay, playing ? 127 : 0);
  output_.SetLed(surface_note::kLoop, arrangement != nullptr && arrangement->IsLoopEnabled() ? 127 : 0);
  output_.SetLed(surface_note::kPunchIn, arrangement != nullptr && arrangement->IsPunchInEnabled() ? 127 : 0);
  output_.SetLed(surface_note::kPunchOut, arrangement != nullptr && arrangement->IsPunchOutEnabled() ? 127 : 0);
  SetOutputPending();
}

void MackieControlSurface::OnPlayObjectChanged() {
  Sequence* object = engine_.CurrentObject();
  Arrangement* arrangement = dynamic_cast<Arrangement*>(object);
  if (arrangement == nullptr) {
    current_.Reset();
    transportSignal_.DisconnectFromAll();
    bankSignal_.DisconnectFromAll();
    bankSignal_.ConnectTo(bank_->changed);
    UpdateTransportLeds();
    UpdateBank();
    if (displayMode_ == kMixerMode) SetDisplayMode(kArrangementMode);
    timeDisplayActive_ = false;
    for (int i = 0; i < MackieOutputState::kDisplayChars; ++i) output_.SetDisplayChar(i, ' ');
    lastPosition_ = -1;
    output_.SetLed(surface_note::kSmpteLed, 0);
    output_.SetLed(surface_note::kBeatsLed, 0);
  } else if (arrangement != CurrentArrangement()) {
    current_.Set(arrangement, &playObjectSignal_);
    transportSignal_.DisconnectFromAll();
    transportSignal_.ConnectTo(arrangement->LoopChanged);
    transportSignal_.ConnectTo(arrangement->PunchChanged);
    transportSignal_.ConnectTo(arrangement->PlayPositionChanged);
    transportSignal_.ConnectTo(arrangement->PlaybackEnded);
    if (PlayTimeline* timeline = arrangement->GetPlayTimeline()) transportSignal_.ConnectTo(timeline->PlayStateChanged);
    bankSignal_.DisconnectFromAll();
    bankSignal_.ConnectTo(bank_->changed);
    bankSignal_.ConnectTo(arrangement->StructureChanged);
    bankSignal_.ConnectTo(arrangement->TrackLayoutChanged);
    UpdateTransportLeds();
    if (displayMode_ == kArrangementMode)
      SetDisplayMode(kMixerMode);
    else
      UpdateBank();
    timeDisplayActive_ = arrangement->IsTickBased();
    lastPosition_ = -1;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      UpdateTimeDisplay();
    }
    const bool beats = timeDisplayActive_ && beatsMode_;
    output_.SetLed(surface_note::kSmpteLed, beats ? 0 : 127);
    output_.SetLed(surface_note::kBeatsLed, beats ? 127 : 0);
  }
  output_.SetLed(surface_note::kRecord, object != nullptr && object == engine_.RecordingObject() ? 127 : 0);
  output_.SetLed(surface_note::kMetronome, object != nullptr && object == engine_.MetronomeObject() ? 127 : 0);
  SetOutputPending();
}

void MackieControlSurface::AssignChannelNumbers(LockToken& token) {
  for (int i = 0; i < kStrips; ++i) {
    Track* track = StripTrack(i);
    if (track == nullptr || track->surfaceStrip != -1) continue;
    track->surfaceStrip = ChannelOffset() + i;
    track->Changed.Emit();
    if (Arrangement* a = track->GetArrangement()) a->SurfaceStripsChanged.Emit();
  }
  (void)token;
}
