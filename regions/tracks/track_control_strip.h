#pragma once
// The header of one row of the Tracks pane: the track's name, five toggle
// buttons (bounce, solo, mute, record arm, minimize lane) at the right end
// of its top band, a level meter, a vertical column at the header's right
// end or a horizontal bar left of the buttons, and below the button row
// the rack of the track's chain.
//
// A row stands for a run of merged tracks: from the strip's track up
// through the chain hosts that are hidden. Within the run the nearest
// track with a meter chooses the meter's style, the nearest with bounce
// enabled drives the bounce and mute buttons, and the meter shows the
// meter track's levels (or the bounce track's while it plays bounced audio
// over a silenced meter track).
//
// GUI thread. Layout and painting read the model under the shared project
// lock; the buttons act under the exclusive lock.

#include <array>
#include <cstdint>
#include <functional>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"
#include "regions/rack/rack_view.h"
#include "regions/tracks/track_group_bracket.h"
#include "regions/tracks/track_meter_scale.h"

class LevelMeter;
class Track;
class TracksRegion;

// Reads one channel of the level meter a track's levels come from: zeros
// and false when the engine meters no such channel for it; true with the
// reading left as passed while the engine cannot be read (the last values
// stay).
using TrackMeterLookup = std::function<bool(LockToken&, const Track&, std::int32_t, ChannelMeterReading&)>;
// The program's lookup (the playback engine's routes), set at start-up;
// without one every meter reads silence.
void SetTrackMeterLookup(TrackMeterLookup lookup);
const TrackMeterLookup& CurrentTrackMeterLookup() noexcept;
// Reads one device input channel's levels (the engine's input meters), as
// an input-monitoring meter shows them; false leaves silence.
using InputMeterLookup = std::function<bool(std::int32_t, ChannelMeterReading&)>;
void SetInputMeterLookup(InputMeterLookup lookup);
const InputMeterLookup& CurrentInputMeterLookup() noexcept;

class TrackControlStrip final : public Widget {
 public:
  enum ButtonRole : int { kBounce = 0, kSolo, kMute, kRecordArm, kMinimizeLane, kButtonCount };
  static constexpr std::int32_t kFirstButtonId = 65677;  // bounce; the others follow in role order

  // What the strip takes from its pane.
  struct Frame {
    int buttonSize = 21;
    // 0 none, 1 horizontal, 2 vertical.
    int meterMode = 2;
    // The header column's width and the strip's x in it (horizontal meters).
    int leftPaneWidth = 0;
    int stripX = 0;
    // The rack below the button row: the pane's control type (0 none .. 4),
    // its chain, selector and fit switches and the slider value widths.
    int controlType = 3;
    bool showChain = true;
    bool showSourceSelector = true;
    bool showInputSelector = true;
    bool minimumFit = false;
    int gainTextWidth = 0;
    int panTextWidth = 0;
  };

  TrackControlStrip();
  ~TrackControlStrip() override;

  void SetTrack(Track* track);
  Track* GetTrack() const noexcept;
  // Places the buttons and the meter for the strip's size and takes the
  // buttons' lit states from the track.
  void Layout(LockToken& token, const Frame& frame);
  // Reads the levels; invalidates the meter only when they changed.
  void RefreshMeter(LockToken& token, const TrackMeterLookup& lookup, const InputMeterLookup& inputLookup);
  // Gives the rack the track's row colour (the colour setup's group or
  // parameter shade, mixed with the track colour by the header opacity)
  // when it differs from the last one given.
  void RefreshColors(LockToken& token);

  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;

  ButtonControl& Button(int role) noexcept { return buttons_[static_cast<std::size_t>(role)]; }
  // The strip's bar in the pane's group column (the pane places it).
  TrackGroupBracket& Bracket() noexcept { return bracket_; }
  // The track's chain below the button row.
  RackView& Rack() noexcept { return rack_; }
  // The row's tracks by role (none when the run has none).
  Track* MeterTrack() const noexcept;
  Track* LevelSource() const noexcept;
  Track* RowBounceTrack() const noexcept;
  const Rect& MeterRect() const noexcept { return meterRect_; }
  const std::array<int, 3>& MeterTicks() const noexcept { return meterTicks_; }
  bool InputMonitoring() const noexcept { return inputMonitoring_; }
  std::uint32_t MeterLayout() const noexcept { return meterLayout_; }
  const StripLevels& Levels() const noexcept { return levels_; }
  // The zone levels of the arrangement's meter scale (the pane's) and the
  // scale itself, for the RMS bars.
  void SetMeterZones(float low, float high, int meterScale) noexcept;

  // Called after a button changed the track (the pane lays out again).
  std::function<void()> changed;
  // Called when the track's note map changed: the pane repaints the strip's
  // band of its timeline, where the track's boxes name their notes.
  std::function<void()> contentChanged;
  // The name's text colour (the pane's focus highlight); theme entry 4
  // without it.
  std::function<ColorValue(LockToken&, const Track&)> nameColor;

 private:
  void FindChainRoles();
  void UpdateButtons(const Frame& frame);
  void PlaceMeter(const Frame& frame);
  void PlaceRack(LockToken& token, const Frame& frame);
  void PaintMeter(Painter& painter, const Rect& clip);
  void PaintName(Painter& painter, LockToken& token, const Rect& clip);
  bool ActOnButton(int role, std::uint32_t flags);
  // Listens to the track's changes and the engine's (none without a track).
  void ConnectTrackSignals();
  // A change of the track or the engine: lays the strip out again with the
  // last frame, asks the pane for a rebuild when the height changed, and
  // repaints the strip's band of the pane.
  static void OnTrackChanged(void* self);
  static void OnTrackContentChanged(void* self);

  ObjectRef track_;
  ObjectRef meterTrack_;
  ObjectRef levelSource_;
  ObjectRef bounceTrack_;
  std::array<ButtonControl, kButtonCount> buttons_;
  TrackGroupBracket bracket_;
  RackView rack_;
  Rect meterRect_;
  std::array<int, 3> meterTicks_{};
  bool inputMonitoring_ = false;
  std::uint32_t meterLayout_ = 0;
  StripLevels levels_;
  std::array<ChannelMeterReading, 64> readings_{};
  float zoneLow_ = 1.0f;
  float zoneHigh_ = 1.0f;
  int meterScale_ = 0;
  int buttonSize_ = 21;
  Frame frame_;
  bool laidOut_ = false;
  ColorValue rackColor_ = 0xFFFFFFFF;
  SignalCallback changeReceiver_{this, &TrackControlStrip::OnTrackChanged};
  SignalCallback contentReceiver_{this, &TrackControlStrip::OnTrackContentChanged};
};

// The top of the run a track's row stands for: up through chain hosts
// while the track is merged into a hidden host.
Track* RunHead(Track& track) noexcept;
