/*
 * Ties a mixer strip to a track, decides what the strip shows, and places its controls. BindTrack
 * finds the tracks in the chain that supply fader, meter and bounce, and derives the meter layout,
 * the fader's role and the preferred width from them. Layout then uses those results with the
 * panel's shared rows, metrics and scale. A track change runs the binding again, and the strip
 * lays itself out only if its width stayed the same. The header part handles focus clicks, the
 * track menu and folding.
 */
#include "regions/mixer/mixer_strip.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "editor/tracks/collapse_button_face.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/hints/hint_bubble.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

// The speaker groups a wide meter leaves a gap between, in meter order.
constexpr std::uint32_t kSpeakerGroups[] = {0x0C7, 0x600, 0x130, 0x008};

constexpr std::int32_t kButtonIds[MixerStrip::kButtonCount] = {65677, 65678, 65679, 65680};
constexpr std::int32_t kCollapseButtonId = 65676;
constexpr std::int32_t kButtonFace = 5;
constexpr const wchar_t* kButtonLabels[MixerStrip::kButtonCount] = {L"B", L"S", L"M", L"R"};
constexpr int kButtonShades[MixerStrip::kButtonCount] = {ColorSetup::kRecordShades, ColorSetup::kSoloShades,
                                                         ColorSetup::kMuteShades, ColorSetup::kRecordShades};

Track* TrackOf(const ObjectRef& ref) noexcept { return static_cast<Track*>(ref.Get()); }

// A parameter that moves over a range: a plug-in, level, pan or send
// parameter, or a MIDI one with more than one step.
bool IsContinuous(const Parameter& parameter) noexcept {
  const std::uint8_t kind = parameter.GetKind();
  if (kind >= parameter_kind::kPlugin && kind <= parameter_kind::kSend) return true;
  return kind != parameter_kind::kPlugin && parameter.GetTo() - parameter.GetFrom() > 1;
}

// A mapping that plays MIDI and returns no audio.
bool IsMidiMapping(const Track& track) noexcept {
  // A track without a device map, or with a map of another type, is not a MIDI mapping.
  const auto* map = dynamic_cast<const DeviceMap*>(track.FindDeviceMap());
  return map != nullptr && (map->HasMidiOutput() || map->IsPluginOrReWire()) && !map->HasAudioChannels();
}

// Group and composite tracks count at once. Another track counts only at the end of its chain and
// only with members beyond its parameter children: three members of which three are parameters
// give false.
bool HoldsTracks(const Track& track) noexcept {
  return track.IsGroupTrack() || track.IsCompositeTrack() ||
         (track.GetChainChild() == nullptr && track.Derived().memberCount > track.Derived().parameterChildCount);
}

}  // namespace

std::int32_t MeterChannelsOf(ChannelLayout layout) noexcept {
  std::int32_t channels = std::min(channel_layout::ChannelCount(layout), MixerStrip::kMaxMeterChannels);
  // A speaker mask can lower the channel count but not raise it; a mask of 0 leaves the count as
  // it is.
  if (const std::uint32_t speakers = channel_layout::SpeakerMask(layout); speakers != 0)
    channels = std::min(channels, std::popcount(speakers));
  return channels;
}

// One or two channels get a fixed width, wider on the master path. Wider layouts grow by channel
// and by gap between the speaker groups present: six channels in three groups give 8 * 6 - 1 + 3 *
// 2 = 53.
std::int32_t NaturalMeterWidth(ChannelLayout layout, bool masterPath) noexcept {
  const std::int32_t channels = MeterChannelsOf(layout);
  if (channels == 0) return 0;
  if (channels <= 2) return masterPath ? 23 : 15;
  int groups = 0;
  for (const std::uint32_t group : kSpeakerGroups)
    if ((channel_layout::SpeakerMask(layout) & group) != 0) ++groups;
  return 8 * channels - 1 + 3 * std::max(groups - 1, 0);
}

MixerStripHeader::MixerStripHeader(MixerStrip& strip) : strip_(strip) {
  collapse_.Init(kCollapseButtonId, this);
  collapse_.SetFaceKind(kButtonFace);
}

// Shows the fold button only for a track that holds others and a strip wider than the minimized
// width. The button sits at the bottom left with equal margins: a button size of 20 and a small
// button of 14 give a margin of 3.
void MixerStripHeader::Layout(LockToken&) {
  Track* track = strip_.GetTrack();
  const bool shown = track != nullptr && HoldsTracks(*track) && strip_.RectRef().width > MixerStrip::kMinimizedWidth;
  collapse_.SetVisible(shown);
  if (!shown) return;
  const MixerMetrics& m = strip_.Panel().Metrics();
  const int size = m.smallButton;
  const int margin = (m.buttonSize - size) / 2;
  collapse_.SetRect({margin, RectRef().height - margin - size, size, size});
  ShowCollapseButtonFace(collapse_, *track);
}

bool MixerStripHeader::OnLeftDown(WidgetEvent& event) {
  strip_.FocusTrack((event.flags & kEventDoubleClick) != 0);
  return true;
}

// Notes that the press began here and focuses the track; OnRightUp needs both before it opens the
// menu.
bool MixerStripHeader::OnRightDown(WidgetEvent&) {
  rightPressedHere_ = true;
  strip_.FocusTrack(false);
  return true;
}

bool MixerStripHeader::OnRightUp(WidgetEvent& event) {
  // The exchange clears the mark on every release, so one press opens at most one menu and a
  // release without a press here does nothing.
  if (!std::exchange(rightPressedHere_, false)) return true;
  Track* track = strip_.GetTrack();
  const Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
  // The menu is shown only if the track really is the arrangement's focus track by now.
  if (arrangement == nullptr || arrangement->GetFocusTrack() != track) return true;
  const Point at = AbsolutePosition();
  strip_.Panel().ShowTrackMenu(*track, {at.x + event.x, at.y + event.y});
  return true;
}

bool MixerStripHeader::HandleEvent(WidgetEvent& event) {
  // Events from other controls are reported as unhandled.
  if (event.data1 != reinterpret_cast<std::uintptr_t>(&collapse_)) return false;
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return false;
  Track* track = strip_.GetTrack();
  if (track == nullptr) return true;
  // Both actions below change track state, hence the exclusive lock.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // Ctrl hides the members; a plain click folds the chain's last track.
  if ((event.flags & (kEventShift | kEventCtrl | kEventAlt)) == kEventCtrl) {
    ToggleHideChildTracks(hold, *track);
    return true;
  }
  Track* end = track;
  while (end->GetChainChild() != nullptr) end = end->GetChainChild();
  // The fold state lives on the last track of the chain, and nothing changes if that track has no
  // members.
  if (end->Derived().memberCount > 0) end->SetChildTracksCollapsed(hold, !end->Properties().childTracksCollapsed);
  return true;
}

MixerStrip::MixerStrip(MixerStripPanel& panel) : panel_(panel), header_(*this) {
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    ButtonControl& button = buttons_[i];
    button.Init(kButtonIds[i], this);
    button.SetFaceKind(kButtonFace);
    button.image = button.highlightImage = nullptr;
    button.ClearImages();
    button.SetLabel(kButtonLabels[i]);
  }
  rack_.Options().mixerLayout = true;
  // The pan control records its edits in the strip's own panEdits_, whose open step BindTrack
  // drops when the tracks change.
  panControl_.edits = &panEdits_;
  panControl_.showLabel = false;
  panControl_.valueTextWidth = 0;
  onTrackChanged_.SetPriority(15);
}

// Each receiver is disconnected before its pending calls are cancelled, so no new call can be
// queued in between and reach a destroyed strip.
MixerStrip::~MixerStrip() {
  HideHint();
  onTrackChanged_.DisconnectFromAll();
  onTrackChanged_.CancelPending();
  onParameter_.DisconnectFromAll();
  onParameter_.CancelPending();
  ReleaseOwnCaps();
}

Track* MixerStrip::GetTrack() const noexcept { return TrackOf(track_); }
Track* MixerStrip::GetFaderTrack() const noexcept { return TrackOf(faderTrack_); }
Track* MixerStrip::GetMeterTrack() const noexcept { return TrackOf(meterTrack_); }
Track* MixerStrip::GetMeterSourceTrack() const noexcept { return TrackOf(meterSourceTrack_); }
Track* MixerStrip::GetBounceTrack() const noexcept { return TrackOf(bounceTrack_); }

// Runs on the first binding and again after each track change, so it must give the same result
// when repeated. It only computes state and the preferred width; placing the controls is left to
// Layout.
void MixerStrip::BindTrack(LockToken&, Track& track) {
  // 1. Down the chain from its top to this track.
  Track* fader = nullptr;
  Track* meter = nullptr;
  Track* bounce = nullptr;
  // The last match wins, so each role goes to the nearest track at or above this one. In a chain
  // A, B, C, a strip for B takes A's meter if B has none, and C is not looked at.
  for (Track* t = track.ChainTop(); t != nullptr; t = t->GetChainChild()) {
    if (t->HasFaderControl()) fader = t;
    if (t->HasMeter()) meter = t;
    if (t->IsBounceEnabled()) bounce = t;
    if (t == &track) break;
  }
  // 2. A silenced meter track shows the bounce track's audio when that plays.
  Track* source = meter;
  if (meter != nullptr && meter->silent && bounce != nullptr && !bounce->silent && bounce->Derived().bouncePlaying)
    source = bounce;

  // 3. The references; a new track gets the change receiver anew.
  const bool boundTrackChanged = TrackOf(track_) != &track;
  if (boundTrackChanged) onTrackChanged_.DisconnectFromAll();
  // The fader and pan steps open for the tracks shown before are not the
  // new tracks' to amend.
  if (boundTrackChanged || TrackOf(faderTrack_) != fader) {
    gainEdits_.ForgetPendingEdit();
    panEdits_.ForgetPendingEdit();
  }
  // The old references are compared above, so they may be replaced only from here on.
  track_.Set(&track);
  faderTrack_.Set(fader);
  meterTrack_.Set(meter);
  meterSourceTrack_.Set(source);
  bounceTrack_.Set(bounce);
  onTrackChanged_.ConnectTo(track.Changed);  // one connection however often

  // 4. The meter.
  hasOwnLayout_ = track.InputMeterLayout() != 0;
  // The track's input meter layout comes first, then its own output layout, and last that of the
  // meter source. A layout of 0 counts as none.
  if (hasOwnLayout_) channelLayout_ = track.InputMeterLayout();
  else if (track.Derived().outputLayout != 0 || source == nullptr) channelLayout_ = track.Derived().outputLayout;
  else channelLayout_ = source->Derived().outputLayout;
  meterChannels_ = MeterChannelsOf(channelLayout_);
  naturalMeterWidth_ = ::NaturalMeterWidth(channelLayout_, track.Derived().masterChainMember);

  // 5, 6. What the fader band shows.
  const auto* parameter = dynamic_cast<const Parameter*>(track.GetParameter());
  showsParameter_ = track.IsParameterTrack() && parameter != nullptr && IsContinuous(*parameter);
  parameterIsLevel_ = showsParameter_ && (parameter->IsLevel() || parameter->IsSend());
  const MixerSettings& settings = panel_.Settings();
  // The band shows either a parameter or the gain fader, not both, so a parameter track turns the
  // gain fader off here.
  showsGainFader_ = fader != nullptr && fader->Properties().gainEnabled && panel_.Shows(kShowGain) &&
                    settings.faderMode != MixerFaderMode::kEffectChain && !showsParameter_;
  if (!showsParameter_ && !showsGainFader_) ReleaseOwnCaps();

  // 9. The parameter's curve, read and written by the recorder.
  if (showsParameter_) {
    // The recorder is attached only when it was detached or the track is new. The remembered value
    // is reset with it, so the previous track's value is not carried over.
    if (!recorderAttached_ || boundTrackChanged) {
      curveRecorder_.Attach(&track);
      recorderAttached_ = true;
      hadParamValue_ = false;
      lastParamValue_ = -1.0;
      onParameter_.DisconnectFromAll();
    }
    onParameter_.ConnectTo(track.EventListChanged);
    onParameter_.ConnectTo(track.EventContentChanged);
  } else if (recorderAttached_) {
    curveRecorder_.Attach(nullptr);
    recorderAttached_ = false;
    onParameter_.DisconnectFromAll();
  }

  // 10. The width.
  const MixerMetrics& m = panel_.Metrics();
  // A hidden track is narrow unless all groups are expanded. The other flags act by kind, and a
  // strip counts as audio if it has a fader track or a channel layout.
  const bool minimized = (track.hidden && !panel_.Flag(kExpandAllGroups)) ||
                         (panel_.Flag(kMinimizeAudioTracks) && (fader != nullptr || channelLayout_ != 0)) ||
                         (panel_.Flag(kMinimizeMidiTracks) && IsMidiMapping(track)) ||
                         (panel_.Flag(kMinimizeParamTracks) && track.IsParameterTrack());
  if (minimized) {
    preferredWidth_ = kMinimizedWidth;
  } else if (naturalMeterWidth_ > 0) {
    // With a meter 15 wide and value text 30 wide, the strip becomes 15 + 60 + 18 = 93.
    preferredWidth_ = naturalMeterWidth_ + 2 * m.valueTextWidth + 18;
    // Leaves room for the double peak box, which LayoutPeakHoldBox makes 85 units wide for a
    // two-channel master strip.
    if (track.Derived().masterChainMember && panel_.Shows(kShowPeakHold))
      preferredWidth_ = std::max(preferredWidth_, 2 * m.spacing + static_cast<std::int32_t>(85 * m.uiScale));
  } else {
    preferredWidth_ = m.buttonSize + m.valueTextWidth + m.spacing + 10;
  }
}

void MixerStrip::UpdateColors(LockToken&) {
  Track* track = GetTrack();
  if (track == nullptr) return;
  const ColorValue color = TrackRowColor(*track, *track);
  if (color == background_) return;
  background_ = color;
  hoverBackground_ = AdjustColorLightness(ResolveThemeColor(color), 20);
  rack_.SetColors(color, ThemeColorRef(4));
}

void MixerStrip::OnTrackChangedSlot(void* self) { static_cast<MixerStrip*>(self)->OnTrackChanged(); }

void MixerStrip::OnTrackChanged() {
  Track* track = GetTrack();
  if (track == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // The width is saved before binding overwrites it. If it stays the same the strip can lay itself
  // out; a new width also moves the neighbouring strips, so it is signalled through LayoutWanted
  // instead.
  const std::int32_t width = preferredWidth_;
  BindTrack(hold, *track);
  if (width == preferredWidth_) {
    InvalidateAll();
    Layout(hold);
  } else {
    LayoutWanted.Emit();
  }
}

void MixerStrip::OnShown(bool shown) {
  if (!shown) HideHint();
}

const HintBubble* MixerStrip::GridHint() const noexcept {
  // One bubble serves both the grid and the pan hints. The hover zone tells them apart, and a
  // bubble without a parent counts as not shown.
  return hoverZone_ == kGridZone && hint_ != nullptr && hint_->Parent() != nullptr ? hint_.get() : nullptr;
}

std::wstring MixerStrip::PanHintText() const {
  const bool shown = hoverZone_ != kGridZone && hint_ != nullptr && hint_->Parent() != nullptr && !hintLines_.empty();
  return shown ? hintLines_.front() : std::wstring();
}

void MixerStrip::LayoutPanControl(const Track* fader) {
  const MixerStripRows& rows = panel_.Rows();
  const double zoom = panel_.ZoomFactor();
  const int w = RectRef().width;
  // An empty rectangle stands for no pan control, and it stays empty on the early return below.
  panRect_ = {};
  if (w < 5 || rows.panRowHeight == 0 || fader == nullptr || !fader->Properties().panEnabled ||
      !fader->Derived().pannable) {
    // During a pan drag the control is kept, so that a layout in the middle of the drag does not
    // wipe it.
    if (dragMode_ != kPanDrag) panControl_.Clear();
    return;
  }
  // The margin shrinks with the zoom: 2 at full size, 1 at 0.9 and none at 0.5.
  const int inset = zoom >= 1.0 ? 2 : zoom >= 0.8 ? 1 : 0;
  Rect r{inset, rows.panRowTop, w - 2 * inset, rows.panRowHeight};
  panIsDial_ = panel_.Settings().controlType == MixerControlType::kDial;
  if (panIsDial_) {
    dialRadius_ = r.height / 2 - 1;
    // The dial sits at the right end of the row: a height of 20 gives radius 9 and a centre 12
    // pixels from the right edge.
    dialCentre_ = {r.x + r.width - r.height / 2 - 2, r.y + r.height / 2};
  } else {
    r = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
    const MixerMetrics& m = panel_.Metrics();
    // With a value row the knob is a small square. Without one it must hold the value text itself,
    // except below zoom 0.4, where it is a square again.
    if (rows.valueRowHeight != 0) {
      panKnobWidth_ = panKnobHeight_ = zoom >= 1.0 ? 11 : zoom >= 0.4 ? 9 : 7;
    } else if (zoom >= 0.4) {
      panKnobWidth_ = m.panTextWidth;
      panKnobHeight_ = m.textHeight;
    } else {
      panKnobWidth_ = panKnobHeight_ = m.textHeight - 4;
    }
  }
  panRect_ = r;
  // The slider's knob runs over the whole rectangle; its value shows in the
  // value row, or on a knob that is wide enough for it.
  panControl_.knobSize = panIsDial_ ? PixelSize{} : PixelSize{panKnobWidth_, panKnobHeight_};
  panControl_.Configure(ReadoutKind::kPan, r, !panIsDial_, r.width);
}

void MixerStrip::LayoutButtons(LockToken&) {
  const MixerStripRows& rows = panel_.Rows();
  const MixerMetrics& m = panel_.Metrics();
  const int w = RectRef().width;
  const int b = m.buttonSize;
  // Narrow strips centre the buttons, others keep them 3 pixels from the right edge: with buttons
  // of 20, a narrow strip of 30 gives x 5 and a normal strip of 80 gives x 57.
  const int x = rows.narrowStrips ? (w - b + 1) / 2 : w - b - 3;
  for (std::size_t k = 0; k < kButtonCount; ++k) {
    // Rows are fixed by button index, so a hidden bounce button leaves its place empty and the
    // others do not move. With top 100, spacing 4 and size 20, the third button is at 146.
    const int y = rows.buttonsTop + m.spacing + static_cast<int>(k) * (b + 1);
    buttons_[k].SetFaceRect({x, y, b, b}, {x - 1, y - 1, b + 2, b + 2});
  }
  Track* track = GetTrack();
  Track* bounce = GetBounceTrack();
  buttons_[kBounce].SetVisible(bounce != nullptr && rows.hasBounceButtons);
  for (ButtonRole role : {kSolo, kMute, kRecordArm}) buttons_[role].SetVisible(true);
  if (track == nullptr) return;
  for (std::size_t k = 0; k < kButtonCount; ++k) {
    const ColorValue lit = ShadeOf(kButtonShades[k], 0);
    if (buttons_[k].highlightFaceColor != lit) buttons_[k].SetHighlightColor(lit, ThemeColorRef(5));
  }
  const std::array<ButtonState, kButtonCount> states = ButtonStates();
  // The highlight follows the lit state from ButtonStates, which can differ from the track's own
  // switch.
  for (std::size_t k = 0; k < kButtonCount; ++k) buttons_[k].SetHighlighted(states[k].lit);
}

// Gathers the state of all four buttons in one place; without a track every entry keeps its
// default.
std::array<MixerStrip::ButtonState, MixerStrip::kButtonCount> MixerStrip::ButtonStates() const noexcept {
  std::array<ButtonState, kButtonCount> states{};
  const Track* track = GetTrack();
  if (track == nullptr) return states;
  const Track* bounce = GetBounceTrack();
  const TrackProperties& p = track->Properties();
  const bool bouncePlays = bounce != nullptr && bounce->Derived().bouncePlaying;
  const bool bounceRecords = bounce != nullptr && bounce->Properties().bounceRecord;
  states[kBounce] = {bouncePlays || bounceRecords,
                     ShadeOf(bouncePlays ? ColorSetup::kBounceShades : ColorSetup::kRecordShades, 0), true,
                     bounce != nullptr && (bounce->Properties().bouncePlayback || bounceRecords)};
  // Lit follows the derived solo state, so the button can light although the track's own solo
  // switch is off.
  states[kSolo] = {track->Derived().soloed, ShadeOf(ColorSetup::kSoloShades, 0), p.solo, p.solo || p.automaticSolo};
  // Lit means the track is silent for whatever reason, but not while its bounce plays, since the
  // strip is then heard through the bounce.
  states[kMute] = {track->silent && !bouncePlays, ShadeOf(ColorSetup::kMuteShades, 0), p.mute, p.mute};
  states[kRecordArm] = {track->Derived().recordActive, ShadeOf(ColorSetup::kRecordShades, 0), p.recordArm, p.recordArm};
  return states;
}

void MixerStrip::LayoutPeakHoldBox() {
  const MixerStripRows& rows = panel_.Rows();
  const MixerMetrics& m = panel_.Metrics();
  peakHoldRect_ = {};
  if (channelLayout_ == 0 || !panel_.Shows(kShowPeakHold) || panel_.Scale().length == 0) return;
  Track* track = GetTrack();
  // Only a two-channel master strip gets the wide box: at a UI scale of 1.5 it is at least 127
  // wide, other strips at least 63.
  const bool two = track != nullptr && track->Derived().masterChainMember && meterChannels_ == 2;
  const int width = std::max(meterWidth_, static_cast<int>((two ? 85 : 42) * m.uiScale));
  const int height = m.valueFontHeight;
  peakHoldRect_ = {(RectRef().width - width) / 2, rows.faderTop + rows.faderHeight - height - m.spacing - 1, width,
                   height};
}

// Places the small grid box at the lower right of the scale, or leaves it empty when it is
// switched off, has no audio track to serve or would not fit.
void MixerStrip::LayoutGridBox(Track& track) {
  const MixerScale& scale = panel_.Scale();
  gridRect_ = {};
  if (!panel_.Shows(kShowGrid) || scale.length == 0 || track.IsParameterTrack() || panel_.ZoomFactor() < 1.0) return;
  bool audio = false;
  int levels = 1;
  // Climbs from this track through its chain hosts, counting levels; one audio track anywhere on
  // the way is enough.
  for (Track* t = &track; t != nullptr; t = t->IsChainChild() ? t->GetChainHost() : nullptr) {
    audio = audio || t->Derived().audioTrack;
    if (t != &track) ++levels;
  }
  if (!audio) return;
  // Each level adds 6 pixels. Three levels on a scale from 100 with length 200 give a box 21 high
  // at y 278, ending just above the scale's last row.
  const Rect box{RectRef().width - 21, scale.top + scale.length - 6 * levels - 4, 16, 6 * levels + 3};
  const ButtonControl& arm = buttons_[kRecordArm];
  // The box is dropped if it would come too close to the record button. This reads the button's
  // rectangle, so LayoutButtons must have run before.
  if (box.y >= arm.GetRect().y + arm.GetRect().height + panel_.Metrics().spacing) gridRect_ = box;
}

void MixerStrip::Layout(LockToken& token) {
  Track* track = GetTrack();
  // Runs before the narrow test because it handles narrow strips and a missing fader track itself,
  // clearing the old pan control.
  LayoutPanControl(GetFaderTrack());
  const bool narrow = RectRef().width < 5;
  for (ButtonControl& button : buttons_)
    if (narrow) button.SetVisible(false);
  if (narrow || track == nullptr) {
    // A strip too narrow to draw in, or one without a track, must not keep boxes from an earlier
    // layout.
    peakHoldRect_ = gridRect_ = {};
    return;
  }
  LayoutButtons(token);
  LayoutPeakHoldBox();
  LayoutGridBox(*track);
}
