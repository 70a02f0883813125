#pragma once
// One channel strip of the mixer: a track (an effect chain shows as one
// strip, for its last track) with its rack, pan control, gain fader or
// parameter value, level meter, bounce, solo, mute and record-arm buttons,
// and a header above it with the collapse button of a track that holds
// tracks. The strip panel gives it its rectangle and the rows all strips
// share; the strip binds itself to its track and places its own controls.
//
// GUI thread; binding and layout read the model under the caller's shared
// hold of the project lock.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actions/curves/curve_recorder.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/readouts/track_value_edits.h"
#include "engine/meters/meter_reader.h"
#include "gui/bitmap/shared_ref.h"
#include "gui/controls/button_control.h"
#include "gui/images/generated_image.h"
#include "gui/knobs/parameter_readout.h"
#include "gui/widgets/widget.h"
#include "model/devices/channel_layout.h"
#include "regions/rack/rack_view.h"

class MixerStrip;
class MixerStripPanel;
class HintBubble;
class Painter;
class Parameter;
class Track;

// Reads one channel of the level meter a track's levels come from (the
// engine's locked read): false and zeros when nothing meters it.
using MixerMeterRead = bool (*)(void* context, LockToken& token, const Track& track, std::int32_t channel,
                                ChannelMeterReading& reading);
// Clears the held peaks of the meter a track's levels come from.
using MixerHoldReset = void (*)(void* context, const Track& track);
// Reads one channel of the device inputs' meter: false and zeros past the
// inputs.
using MixerInputRead = bool (*)(void* context, std::int32_t deviceChannel, ChannelMeterReading& reading);
// Clears the held peaks of one device input channel, or of all with -1.
using MixerInputHoldReset = void (*)(void* context, std::int32_t deviceChannel);
struct MixerMeterSource {
  MixerMeterRead read = nullptr;
  void* context = nullptr;
  MixerHoldReset resetHolds = nullptr;
  MixerInputRead readInput = nullptr;
  MixerInputHoldReset resetInputHolds = nullptr;
};

class MixerStripHeader : public Widget {
 public:
  explicit MixerStripHeader(MixerStrip& strip);

  // Shows the collapse button for a track that holds tracks, in the
  // header's bottom-left corner.
  void Layout(LockToken& token);
  // A press focuses the track and selects the strip, a double click opens
  // the track's properties; a right click shows the track's menu.
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent&) override { return true; }
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  void Paint(Painter& painter, const Rect& clip) override;
  // The collapse button: a click folds the members of the chain's last
  // track away or back; with Ctrl it hides or shows them.
  bool HandleEvent(WidgetEvent& event) override;

  ButtonControl& CollapseButton() noexcept { return collapse_; }
  const ButtonControl& CollapseButton() const noexcept { return collapse_; }
  bool ShowsCollapseButton() const noexcept { return collapse_.IsVisible(); }

 private:
  void PaintBevels(Painter& painter, const Rect& clip, ColorValue color);

  MixerStrip& strip_;
  ButtonControl collapse_;
  bool rightPressedHere_ = false;
};

class MixerStrip : public Widget {
 public:
  // The most meter channels a strip shows.
  static constexpr std::int32_t kMaxMeterChannels = 32;
  // The width of a minimized strip.
  static constexpr std::int32_t kMinimizedWidth = 4;

  enum ButtonRole : std::size_t { kBounce, kSolo, kMute, kRecordArm, kButtonCount };
  // What lies under the pointer.
  enum HoverZone : std::int32_t {
    kNoZone = 0,
    kPlainZone = 1,
    kGainTextZone = 2,
    kPanTextZone = 3,
    kPanZone = 4,
    kFaderZone = 5,
    kMeterZone = 6,
    kGridZone = 7,
    kPeakHoldZone = 8,
  };
  // What a button, or a minimized strip's cell in its place, shows: lit
  // in its colour (at full strength when `full`, else half of it), with
  // the mark of the track's own flag.
  struct ButtonState {
    bool lit = false;
    ColorValue color = 0;
    bool full = false;
    bool mark = false;
  };
  // The drags: the gain fader and the pan control.
  static constexpr std::int32_t kGainDrag = 11;
  static constexpr std::int32_t kPanDrag = 15;
  static constexpr std::int32_t kParameterDrag = 16;

  explicit MixerStrip(MixerStripPanel& panel);
  ~MixerStrip() override;

  // Finds the chain's fader, meter and bounce tracks, the meter's source
  // and layout, and the width the strip would like.
  void BindTrack(LockToken& token, Track& track);
  // Places the controls inside the panel's shared rows for the strip's
  // rectangle.
  void Layout(LockToken& token);
  // The strip colour from the track's kind and colour.
  void UpdateColors(LockToken& token);
  // Reads the parameter's curve value at a position and repaints the
  // parameter fader when it or whether a curve is there changed.
  void UpdateParameterDisplay(LockToken& token, std::int64_t position);
  // The parameter value shown: the one a drag of this strip holds, else
  // the curve's (-1 where the track has none).
  double ShownParameterValue() const noexcept;
  bool HadParameterValue() const noexcept { return hadParamValue_; }
  // Rebinds after a change of the track; a new width lays the panel out.
  void OnTrackChanged();
  // Makes the track the focus track and selects the strip; with
  // `openProperties` the track's properties follow.
  void FocusTrack(bool openProperties);
  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;

  // Mouse editing: the gain fader's and the pan control's drags (one undo
  // step per drag; a right press takes a gain drag back and keeps a pan
  // drag), their wheel steps, Ctrl+clicks that reset them, double clicks
  // that open the track's properties, and clicks that focus the track.
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  void OnMouseLeave() override;
  void OnCaptureLost() override;
  bool HandleEvent(WidgetEvent& event) override;
  // A dragged object anywhere over the strip is the rack's to take, in the
  // rack's coordinates; a minimized strip, which shows no rack, refuses it.
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnDragLeave() override;
  HoverZone ZoneAt(Point point) const noexcept;
  HoverZone Zone() const noexcept { return hoverZone_; }

  // The rectangles painting and editing share, in strip coordinates.
  Rect FaderRect() const noexcept;
  // The parameter fader's rectangle: for a level or send parameter along
  // the decibel scale from its 0 dB mark down, else the whole band.
  Rect ParameterRect() const noexcept;
  Rect LevelParameterRect() const noexcept;
  Rect ShownParameterRect() const noexcept { return parameterIsLevel_ ? LevelParameterRect() : ParameterRect(); }
  Rect MeterRect() const noexcept;
  Rect MeterChannelRect(std::int32_t channel) const noexcept;
  // The speaker bit of a meter channel (0 past the layout's speakers).
  std::uint32_t MeterChannelSpeaker(std::int32_t channel) const noexcept;

  // Reads the meter channels (at most kMaxMeterChannels) and, when the
  // strip is in view, repaints the bars and the peak-hold box whose values
  // changed; a minimized strip reads nothing. Returns the bars repainted.
  // Allocates nothing.
  std::int32_t RefreshMeter(LockToken& token, const MixerMeterSource& source, bool visible = true);
  const ChannelMeterReading& ShownReading(std::int32_t channel) const noexcept {
    return shown_[static_cast<std::size_t>(channel)];
  }

  Track* GetTrack() const noexcept;
  Track* GetFaderTrack() const noexcept;
  Track* GetMeterTrack() const noexcept;
  Track* GetMeterSourceTrack() const noexcept;
  Track* GetBounceTrack() const noexcept;
  ChannelLayout MeterLayout() const noexcept { return channelLayout_; }
  // The meter shows the device input the armed track monitors rather than
  // the track's own output.
  bool HasOwnLayout() const noexcept { return hasOwnLayout_; }
  // The first device input channel that feeds the track (its active audio
  // input map's), or -1 without one.
  std::int32_t FirstInputChannel() const noexcept;
  std::int32_t MeterChannelCount() const noexcept { return meterChannels_; }
  std::int32_t NaturalMeterWidth() const noexcept { return naturalMeterWidth_; }
  std::int32_t PreferredWidth() const noexcept { return preferredWidth_; }
  std::int32_t MeterWidth() const noexcept { return meterWidth_; }
  std::int32_t BarWidth() const noexcept { return barWidth_; }
  bool ShowsParameter() const noexcept { return showsParameter_; }
  bool ParameterIsLevel() const noexcept { return parameterIsLevel_; }
  bool ShowsGainFader() const noexcept { return showsGainFader_; }
  bool IsMinimized() const noexcept { return preferredWidth_ <= kMinimizedWidth; }
  ColorValue Background() const noexcept { return background_; }
  ColorValue HoverBackground() const noexcept { return hoverBackground_; }

  // The pan control's rectangle (empty without one) and its style: a dial
  // (centre and radius) or a slider (knob size).
  const Rect& PanRect() const noexcept { return panRect_; }
  bool PanIsDial() const noexcept { return panIsDial_; }
  Point DialCentre() const noexcept { return dialCentre_; }
  std::int32_t DialRadius() const noexcept { return dialRadius_; }
  std::int32_t PanKnobWidth() const noexcept { return panKnobWidth_; }
  std::int32_t PanKnobHeight() const noexcept { return panKnobHeight_; }
  const ParameterReadout& PanControl() const noexcept { return panControl_; }
  const Rect& PeakHoldRect() const noexcept { return peakHoldRect_; }
  const Rect& GridRect() const noexcept { return gridRect_; }
  // The grid box's hint while it is shown (none otherwise).
  const HintBubble* GridHint() const noexcept;
  // The pan slider's value bubble while it is shown ("Pan:  L05"; empty
  // otherwise): with the slider-with-value-popup control type, over the
  // hovered or dragged slider.
  std::wstring PanHintText() const;
  // The hint's lines for the hovered cell (empty lines are gaps).
  std::vector<std::wstring> GridHintLines() const;
  // Where the badge of the track's control-surface channel goes (empty
  // when the track is on none).
  Rect SurfaceBadgeRect() const noexcept;
  std::array<ButtonState, kButtonCount> ButtonStates() const noexcept;
  ButtonControl& Button(ButtonRole role) noexcept { return buttons_[role]; }
  const ButtonControl& Button(ButtonRole role) const noexcept { return buttons_[role]; }
  RackView& Rack() noexcept { return rack_; }
  MixerStripHeader& Header() noexcept { return header_; }
  const MixerStripHeader& Header() const noexcept { return header_; }
  MixerStripPanel& Panel() const noexcept { return panel_; }

  // The panel's layout pass: the width and meter geometry for its zoom.
  void SetMeterGeometry(std::int32_t meterWidth, std::int32_t barWidth) noexcept {
    meterWidth_ = meterWidth;
    barWidth_ = barWidth;
  }
  // The drag that runs on the strip (0 none); a rebind ends it.
  std::int32_t DragMode() const noexcept { return dragMode_; }
  void ResetDrag() noexcept { dragMode_ = 0; }

  // Emitted when the strip wants all strips laid out again.
  Signal LayoutWanted;

 private:
  void ReleaseOwnCaps() noexcept;
  // The face of a fader cap `width` wide: the panel's, or the strip's own
  // narrowed one when the panel's is wider (none without images).
  GeneratedImage* CapImage(bool tall, bool held, std::int32_t width);
  void SetZone(HoverZone zone);
  void SetGain(LockToken& token, Track& fader, int gain);
  // A meter click: peak and RMS on or RMS off switches the RMS meter; the
  // RMS meter alone gives way to the peak meter.
  void SwitchMeterKind();
  // A peak-hold click: the held peaks of the meter source track go, or with
  // a double click those of every track of the arrangement.
  void ResetPeakHolds(bool everyTrack);
  void EndGainDrag(bool cancel);
  // A press on the pan text (zone 3) or the pan control (zone 4).
  void PressPan(const WidgetEvent& event, HoverZone zone);
  void EndPanDrag();
  // The pan control and the value row that writes its value.
  void InvalidatePan();
  // The parameter fader and the value row.
  void InvalidateParameter();
  // A press on the parameter fader: Ctrl writes the default, else a drag.
  void PressParameter(LockToken& token, const WidgetEvent& event, Track& track);
  void MoveParameter(LockToken& token, const WidgetEvent& event);
  // The dragged value, also the track's held value while the panel holds it.
  void HoldParameterValue(double value);
  void EndParameterDrag(bool cancel);
  // Wheel steps over the parameter fader or its value; false when the
  // strip shows no parameter there.
  bool WheelParameter(const WidgetEvent& event, HoverZone zone);
  // Writes a value (0..1) at the editor's position as the curve stroke.
  void WriteParameter(LockToken& token, double value);
  std::int64_t EditorPosition() const noexcept;
  void PaintParameterFader(Painter& painter, const Rect& clip);
  // One tick of a scale at x (its label right-aligned against x; none when
  // empty).
  void PaintScaleTick(Painter& painter, const Rect& clip, int x, int y, const std::wstring& label,
                      bool labelRight = false);
  // The K scales' marks right of the meter, counted from the meter's 0.
  void PaintMeterScale(Painter& painter, const Rect& clip, int x);
  void PaintFaderScale(Painter& painter, const Rect& clip, int x, bool labels);
  void PaintParameterScale(Painter& painter, const Rect& clip, int x, bool labels, const Parameter& parameter);
  // A fader cap's face at an alpha, with the value written on it when the
  // panel has no value row and the face is the panel's.
  void PaintCap(Painter& painter, const Rect& clip, const Rect& cap, bool tall, bool held, std::uint8_t alpha,
                const std::wstring& text, bool silenced);
  static void OnParameterSlot(void* self);
  // A track's properties with the focus on a page's control (-1 the
  // dialog's own); the hold is released first (the dialog takes the lock
  // itself).
  static void OpenTrackProperties(ProjectLockGuard& hold, Track* track, int page);
  void PaintHover(Painter& painter, const Rect& clip);
  void PaintPanControl(Painter& painter, LockToken& token, const Rect& clip);
  void PaintMeter(Painter& painter, const Rect& clip);
  void PaintPeakHold(Painter& painter, const Rect& clip);
  // Above each bar of a surround meter whose bars are wide enough, a small
  // picture of the speaker's place.
  void PaintSpeakerIcon(Painter& painter, const Rect& clip, const Rect& bar, std::uint32_t speaker);
  void PaintGridBox(Painter& painter, const Rect& clip);
  // The grid box's row under a point (0 the top) and the chain level's
  // track there.
  std::int32_t GridRowAt(Point p) const noexcept;
  Track* GridRowTrack(std::int32_t row) const noexcept;
  // Where a click on the grid box moves the meter: the strip's own track
  // when the meter sits elsewhere, else the fader track, else the track
  // below the chain's bus-return host (or the chain's top).
  Track* OtherMeterPlace() const noexcept;
  void PressGridBox(LockToken& token, Point p, bool shift);
  // The grid box's hint: where the fader and the meter sit and what a
  // click and a Shift+click on the hovered cell do; shown while the
  // pointer is over the box.
  void HoverGridBox(Point p);
  void UpdateGridHint();
  void UpdatePanHint();
  // The strip's one hint bubble (the grid box's or the pan slider's), with
  // its lines, pointing at an anchor.
  void ShowHint(const std::vector<std::wstring>& lines, const Rect& anchor);
  void HideHint();
  // "2: Name", the chain level of a track of the strip's chain.
  std::wstring GridLevelLine(const Track* track) const;
  // The control-surface channel of the track, as a numbered badge below
  // the buttons.
  void PaintSurfaceBadge(Painter& painter, const Rect& clip);
  // The track's latency in the latency row, for the engine's object.
  void PaintLatency(Painter& painter, const Rect& clip);
  void PaintGainFader(Painter& painter, const Rect& clip);
  void PaintValueRow(Painter& painter, const Rect& clip);
  void PaintTitle(Painter& painter, const Rect& clip);
  // A minimized strip's four cells where the buttons would be.
  void PaintStatusCells(Painter& painter, const Rect& clip);
  void LayoutPanControl(const Track* fader);
  void LayoutButtons(LockToken& token);
  void LayoutPeakHoldBox();
  void LayoutGridBox(Track& track);
  static void OnTrackChangedSlot(void* self);

  MixerStripPanel& panel_;
  ObjectRef track_;
  ObjectRef faderTrack_;
  ObjectRef meterTrack_;
  ObjectRef meterSourceTrack_;
  ObjectRef bounceTrack_;
  std::array<ButtonControl, kButtonCount> buttons_;
  RackView rack_;
  MixerStripHeader header_;
  ChannelLayout channelLayout_ = 0;
  bool hasOwnLayout_ = false;
  std::int32_t meterChannels_ = 0;
  std::int32_t naturalMeterWidth_ = 0;
  std::int32_t preferredWidth_ = 0;
  std::int32_t meterWidth_ = 0;
  std::int32_t barWidth_ = 0;
  bool showsParameter_ = false;
  bool parameterIsLevel_ = false;
  bool showsGainFader_ = false;
  Rect panRect_;
  bool panIsDial_ = true;
  Point dialCentre_;
  std::int32_t dialRadius_ = 0;
  std::int32_t panKnobWidth_ = 0;
  std::int32_t panKnobHeight_ = 0;
  Rect peakHoldRect_;
  Rect gridRect_;
  ColorValue background_ = 0;
  ColorValue hoverBackground_ = 0;
  std::int32_t dragMode_ = 0;
  HoverZone hoverZone_ = kNoZone;
  std::int32_t grabY_ = 0;
  std::int32_t pressGain_ = 0;
  bool fineDrag_ = false;
  TrackValueEdits gainEdits_;
  SharedRef<GeneratedImage> capImages_[2];
  CurveRecorder curveRecorder_;
  bool recorderAttached_ = false;
  bool hadParamValue_ = false;
  double lastParamValue_ = -1.0;
  double pressValue_ = 0.0;
  double currentValue_ = 0.0;
  std::uint32_t strokeStamp_ = 0;
  ParameterReadout panControl_;
  TrackValueEdits panEdits_;
  std::array<ChannelMeterReading, kMaxMeterChannels> shown_{};
  std::unique_ptr<HintBubble> hint_;
  std::vector<std::wstring> hintLines_;
  std::int32_t gridColumn_ = 0;
  std::int32_t gridRow_ = 0;
  SignalCallback onTrackChanged_{this, &MixerStrip::OnTrackChangedSlot};
  SignalCallback onParameter_{this, &MixerStrip::OnParameterSlot};
};

// The natural width of a meter for a layout: 0 without channels, 23 (on the
// master path) or 15 for one or two, else 8 per channel less 1 and 3 more
// for each gap between the front, side, back and low-frequency groups. The
// channels shown are capped at MixerStrip::kMaxMeterChannels and at the
// layout's speakers when it names any.
std::int32_t MeterChannelsOf(ChannelLayout layout) noexcept;
std::int32_t NaturalMeterWidth(ChannelLayout layout, bool masterPath) noexcept;

// A rectangle grown by `by` pixels on every side.
inline Rect Inflated(const Rect& r, std::int32_t by) noexcept {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}
