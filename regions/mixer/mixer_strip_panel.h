#pragma once
// The widget that holds a mixer pane's channel strips: one strip per shown
// track of the arrangement, left to right in track-tree order (an effect
// chain shows as one strip, for its last track), with one vertical geometry
// and one decibel scale that every strip shares. The panel chooses the
// tracks, reuses, makes and deletes strips, gives each its place and width,
// keeps the selected strip in step with the focus track, carries the keys
// on the selected strip, and lets only one panel at a time hold a track's
// value or pan during an edit.
//
// GUI thread; layout reads the model under the caller's shared hold of the
// project lock, and changes take it exclusively.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/bitmap/shared_ref.h"
#include "gui/images/generated_image.h"
#include "editor/profiles/mixer_region_type.h"
#include "gui/widgets/widget.h"
#include "model/tracks/track_edit_owner.h"
#include "regions/mixer/mixer_metrics.h"
#include "regions/mixer/mixer_scale.h"
#include "regions/mixer/mixer_strip.h"

class Arrangement;
class EditorView;
class Painter;
class Track;

// The rows every strip of a panel shares; y from a strip's top edge.
struct MixerStripRows {
  std::int32_t groupHeaderHeight = 0;
  std::int32_t rackHeight = 0;
  std::int32_t valueRowTop = 0, valueRowHeight = 0;
  std::int32_t panRowTop = 0, panRowHeight = 0;
  std::int32_t latencyRowTop = 0, latencyRowHeight = 0;
  std::int32_t faderTop = 0, faderHeight = 0;
  std::int32_t buttonsTop = 0;
  std::int32_t faderInnerTop = 0, faderInnerHeight = 0;
  std::int32_t stripHeight = 0;
  bool hasBounceButtons = false;
  bool narrowStrips = false;
  bool wideScaleRoom = false;
  bool scaleRoom = false;
};

class MixerStripPanel : public Widget {
 public:
  // What a panel shows of the arrangement's tracks.
  struct Filter {
    bool includeMasterChain = true;
    bool includeBusReturns = true;
    bool mainPanel = true;
  };

  MixerStripPanel();
  ~MixerStripPanel() override;

  // The region's settings: the pan control, fader mode, and the strip flags
  // and zoom the panel keeps copies of (the zoom clamped to 0.2..3.0).
  void SetSettings(const MixerSettings& settings);
  void SetZoomFactor(double zoom);
  void SetMetrics(const MixerMetrics& metrics) noexcept { metrics_ = metrics; }
  // Where the strips' levels come from and their held peaks are cleared.
  void SetMeterSource(const MixerMeterSource& source) noexcept { meterSource_ = source; }
  const MixerMeterSource& MeterSource() const noexcept { return meterSource_; }
  // The arrangement the panel shows (none: no strips) and the editor its
  // racks belong to.
  void SetArrangement(Arrangement* arrangement);
  void SetView(EditorView* view) noexcept { view_ = view; }
  EditorView* View() const noexcept { return view_; }
  // The editor profile's follow switches.
  void SetFollowFocusTrack(bool on) noexcept { followFocus_ = on; }
  void SetFollowControlSurface(bool on) noexcept { followSurface_ = on; }

  // Chooses the strips and lays them and the shared rows out for the
  // available height H (the fader band at least minFaderHeight).
  void LayoutStrips(LockToken& token, std::int32_t availableHeight, std::int32_t minFaderHeight, const Filter& filter);

  // The heartbeat's meter refresh of the strips that meet the visible part
  // of the panel (panel coordinates); the bars repainted.
  std::int32_t RefreshMeters(LockToken& token, const MixerMeterSource& source, const Rect& visible);

  // 3 at zoom 1.0 or more, 2 from 0.4, else 1: the gap between strips.
  std::int32_t ZoomClass() const noexcept;

  const MixerSettings& Settings() const noexcept { return settings_; }
  double ZoomFactor() const noexcept { return zoom_; }
  bool Flag(MixerStripFlag flag) const noexcept { return settings_.stripFlags[flag]; }
  bool Shows(MixerStripSection section) const noexcept { return settings_.Shows(section); }
  const MixerMetrics& Metrics() const noexcept { return metrics_; }
  const MixerStripRows& Rows() const noexcept { return rows_; }
  const MixerScale& Scale() const noexcept { return scale_; }
  const MeterScaleMarks& MeterMarks() const noexcept { return meterMarks_; }
  std::int32_t LevelToY(float amplitude) const noexcept { return scale_.LevelToY(amplitude); }
  std::int32_t FaderFractionToY(float fraction) const noexcept { return scale_.FaderFractionToY(fraction); }
  float YToDecibels(std::int32_t y) const noexcept { return scale_.YToDecibels(y); }

  std::size_t StripCount() const noexcept { return strips_.size(); }
  MixerStrip& Strip(std::size_t index) noexcept { return *strips_[index]; }
  const MixerStrip& Strip(std::size_t index) const noexcept { return *strips_[index]; }
  // The strip that shows the track (none when it has none).
  MixerStrip* StripOf(const Track& track) const noexcept;
  MixerStrip* SelectedStrip() const noexcept { return selected_; }
  Widget& HeaderLayer() noexcept { return headerLayer_; }
  // Strips made and deleted so far (layouts reuse strips).
  std::size_t StripsMade() const noexcept { return made_; }
  std::size_t StripsDeleted() const noexcept { return deleted_; }

  void SelectStrip(MixerStrip* strip);
  // Makes the strip's track the focus track and selects the strip,
  // scrolling it into view when asked.
  void FocusStrip(LockToken& token, MixerStrip* strip, bool scrollIntoView);
  // The selected strip follows the arrangement's focus track.
  void FollowFocusTrack();
  // Scrolls the strips on control-surface channels into view when they
  // changed (the arrangement's surface signal, with the switch on).
  void FollowControlSurface();

  // The strips that show a parameter read its curve at the editor's
  // position again.
  void RefreshParameterDisplays();
  // The track's menu at a point of the window (a strip's or a header's
  // right click, the Apps key).
  void ShowTrackMenu(Track& track, Point windowPoint);
  // After a change of the colour setup: the cap faces made again, every
  // strip's and rack's colours taken anew, everything repainted.
  void ApplyColorSetup();

  // The faces of the fader caps: ValueTextWidth wide and a knob high (the
  // parameter fader) or a fader cap high (the gain fader), in the slider
  // knob colour and 30 lighter while the value is held. Made again when
  // their sizes or colour changed, or when forced.
  void UpdateValueFieldImages(bool force);
  GeneratedImage* ValueFieldImage(bool tall, bool held) const noexcept {
    return (tall ? tallValueFieldImages_ : valueFieldImages_)[held ? 1 : 0].Get();
  }
  ColorValue ValueFieldColor(bool held) const noexcept { return valueFieldColors_[held ? 1 : 0]; }

  // Value-edit ownership: false when another control holds the track's value.
  bool BeginValueEdit(LockToken& token, Track& track);
  void EndValueEdit(LockToken& token);
  // The pan edit a strip of the panel starts.
  bool BeginPanEdit(LockToken& token, Track& track);
  Track* EditedTrack() const noexcept;
  int EditKind() const noexcept { return editKind_; }

  void OnShown(bool shown) override;
  // The gaps between the strips, shaded.
  void Paint(Painter& painter, const Rect& clip) override;
  // A press selects the strip under it (a double click opens its track's
  // properties); a double click right of the strips adds a track.
  bool OnLeftDown(WidgetEvent& event) override;
  // A release right of the strips, pressed there, shows the add-track menu.
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  // Ctrl+Alt+wheel goes to zoomWheel before the scroll pane around the
  // panel takes the Alt wheel for itself.
  bool OnWheel(WidgetEvent& event) override;

  // The region's part: scroll a rectangle of the panel into view.
  std::function<void(const Rect&)> scrollIntoView;
  // The region's part: zoom by wheel notches at x (panel coordinates).
  std::function<void(double notches, std::int32_t x)> zoomWheel;
  // The strips want to be laid out again (the region's rebuild listens).
  Signal LayoutChanged;

 private:
  struct Walk;
  bool Passes(const Track& track, const Filter& filter) const noexcept;
  // The first strip whose right edge lies right of x; none right of all.
  MixerStrip* StripAtOrRightOf(std::int32_t x) const noexcept;
  // Hidden tracks get no strip in the main panel, unless only their group
  // hides them and every group is shown expanded.
  bool HiddenFromPanel(const Track& track) const noexcept;
  MixerStrip& NextStrip(std::size_t index);
  void PlaceStrip(LockToken& token, MixerStrip& strip, Track& track, std::int32_t& x, struct LayoutRun& run);
  void LayoutRack(LockToken& token, MixerStrip& strip, Track& track, LayoutRun& run);
  void LayoutRows(std::int32_t availableHeight, std::int32_t minFaderHeight, const LayoutRun& run);
  void PlaceHeaders(LockToken& token, std::int32_t smallestDepth);
  bool MoveSelection(LockToken& token, int virtualKey, int keyFlags);
  bool RunTrackCommand(int virtualKey, int keyFlags, Track& root);
  // The track menu of the root under the selected strip's name row; false
  // without a selected strip.
  bool ShowSelectedTrackMenu(Track& root);
  Track* RootOfFocusTrack() const noexcept;
  static void OnSurfaceSignal(void* self);

  ObjectRef arrangement_;
  EditorView* view_ = nullptr;
  SharedRef<GeneratedImage> valueFieldImages_[2];
  SharedRef<GeneratedImage> tallValueFieldImages_[2];
  ColorValue valueFieldColors_[2] = {};
  MixerSettings settings_;
  double zoom_ = 1.0;
  MixerMetrics metrics_;
  MixerMeterSource meterSource_;
  bool followFocus_ = true;
  bool followSurface_ = false;
  Widget headerLayer_;
  std::vector<std::unique_ptr<MixerStrip>> strips_;
  std::vector<MixerStrip*> stripByTrackIndex_;
  MixerStripRows rows_;
  MixerScale scale_;
  MeterScaleMarks meterMarks_;
  MixerStrip* selected_ = nullptr;
  TrackEditHold valueHold_{this};
  int editKind_ = 0;
  bool rightPressedHere_ = false;
  ObjectRef firstSurfaceTrack_;
  ObjectRef lastSurfaceTrack_;
  std::size_t made_ = 0;
  std::size_t deleted_ = 0;
  SignalCallback surfaceFollower_{this, &MixerStripPanel::OnSurfaceSignal};
};
