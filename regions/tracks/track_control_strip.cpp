/*
 * Runs the controls of one track row: the bounce, solo, mute, record arm and minimize buttons, the
 * level meter and the device rack. SetTrack binds a track and its signals, and Layout then finds
 * which tracks of the chain supply the meter and the bounce state before it places the parts.
 * RefreshMeter works from the roles and the meter rectangle that Layout left behind. A change
 * signal repeats the layout with the last frame, while button clicks run track commands under the
 * exclusive project lock.
 */
#include "regions/tracks/track_control_strip.h"

#include <algorithm>

#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "engine/meters/level_meter.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/tracks/track.h"
#include "model/tracks/track_input_channel.h"
#include "regions/tracks/track_status_lights.h"

namespace {

// The skin's track letters: S, M, R, B.
constexpr int kLetterOf[TrackControlStrip::kButtonCount] = {3, 0, 1, 2, -1};
constexpr int kButtonFaceKind = 5;
constexpr int kHalfMix = 128;
constexpr int kVerticalMeterWidth = 8;
constexpr std::int8_t kChangePriority = 15;

constexpr ColorValue PaletteEntry(int n) { return ThemeColorRef(n - 1); }

// Tests one link of a run, the strip's track plus the hosts above it as long as each host is
// hidden. True also means that the host is not null, so callers may step to it unchecked.
bool IsMergedIntoHiddenHost(const Track& track) {
  const Track* host = track.GetChainHost();
  return track.IsChainChild() && host != nullptr && host->hidden;
}

// The track of the run nearest to the strip's track that passes the test.
template <class Test>
Track* NearestInRun(Track& track, Test test) {
  // The track itself is tested first, then host after host. The head of the run is still tested
  // before the walk gives up.
  for (Track* t = &track;; t = t->GetChainHost()) {
    if (test(*t)) return t;
    if (!IsMergedIntoHiddenHost(*t)) return nullptr;
  }
}

// The track's own state or, when that is off and the state is only
// effective, the state colour mixed half with the button text colour.
ColorValue LitColor(int shadeSet, bool own) {
  const ColorValue color = ShadeOf(shadeSet, 0);
  return own ? color : BlendColors(color, ResolveThemeColor(PaletteEntry(3)), kHalfMix);
}

// A static inside the function is constructed at its first use, so a setter may run at any point
// of program start. All strips share this one lookup.
TrackMeterLookup& MeterLookup() {
  static TrackMeterLookup lookup;
  return lookup;
}

InputMeterLookup& InputLookup() {
  static InputMeterLookup lookup;
  return lookup;
}

}  // namespace

void SetTrackMeterLookup(TrackMeterLookup lookup) { MeterLookup() = std::move(lookup); }
const TrackMeterLookup& CurrentTrackMeterLookup() noexcept { return MeterLookup(); }
void SetInputMeterLookup(InputMeterLookup lookup) { InputLookup() = std::move(lookup); }
const InputMeterLookup& CurrentInputMeterLookup() noexcept { return InputLookup(); }

Track* RunHead(Track& track) noexcept {
  Track* t = &track;
  while (IsMergedIntoHiddenHost(*t)) t = t->GetChainHost();
  return t;
}

TrackControlStrip::TrackControlStrip() {
  for (int role = 0; role < kButtonCount; ++role) {
    ButtonControl& button = Button(role);
    button.id = kFirstButtonId + role;
    button.SetFaceKind(kButtonFaceKind);
    // The bounce button starts without a parent; UpdateButtons attaches it once there is a bounce
    // track to act for.
    if (role != kBounce) button.SetParent(this);
  }
  RackOptions& rack = rack_.Options();
  rack.smallSize = true;
  rack.showNewEffectButtons = true;
  rack.ownFader = true;
  changeReceiver_.SetPriority(kChangePriority);
}

TrackControlStrip::~TrackControlStrip() {
  // Both callbacks get the strip as a bare pointer, so the receivers are closed before anything is
  // taken apart.
  changeReceiver_.Close();
  contentReceiver_.Close();
  for (ButtonControl& button : buttons_) button.Detach();
}

void TrackControlStrip::SetTrack(Track* track) {
  bracket_.SetTrack(track);
  if (track == GetTrack()) return;
  track_.Set(track);
  // Levels and colour remembered from the old track would make the new one look unchanged. With
  // rackColor_ reset, RefreshColors hands the colour to the rack even if both tracks share it.
  levels_ = {};
  rackColor_ = 0xFFFFFFFF;
  ConnectTrackSignals();
  InvalidateAll();
}

// Drops the old connections before making new ones, so it can be called repeatedly, as
// OnTrackChanged does. Without a track it also cancels what is pending, which would concern the
// former one.
void TrackControlStrip::ConnectTrackSignals() {
  changeReceiver_.DisconnectFromAll();
  contentReceiver_.DisconnectFromAll();
  Track* track = GetTrack();
  if (track == nullptr) {
    changeReceiver_.CancelPending();
    contentReceiver_.CancelPending();
    return;
  }
  changeReceiver_.ConnectTo(track->Changed);
  // Event changes repaint only the zones they touch (the pane's zone
  // updates); a note map change reaches every box of the track.
  contentReceiver_.ConnectTo(track->NoteMapChanged);
  // The engine's state shares the receiver with the track's changes, so starting or stopping the
  // engine lays the strip out again too.
  if (Signal* engine = GetEditorViewServices().engineStateChanged) changeReceiver_.ConnectTo(*engine);
}

void TrackControlStrip::OnTrackChanged(void* self) {
  auto* strip = static_cast<TrackControlStrip*>(self);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (strip->GetTrack() == nullptr) {
    strip->ConnectTrackSignals();
    return;
  }
  // Before the first Layout there is no frame to repeat.
  if (!strip->laidOut_) return;
  // Layout can make the strip taller through PlaceRack, so the height is kept for comparison: the
  // owner has to move the rows below only if it differs.
  const int height = strip->RectRef().height;
  strip->Layout(token, strip->frame_);
  if (strip->RectRef().height != height && strip->changed) strip->changed();
  strip->ConnectTrackSignals();
  if (!strip->IsShown()) return;
  if (Widget* pane = strip->Parent())
    pane->Invalidate({0, strip->RectRef().y, pane->RectRef().width, strip->RectRef().height});
  else
    strip->InvalidateAll();
}

void TrackControlStrip::OnTrackContentChanged(void* self) {
  auto* strip = static_cast<TrackControlStrip*>(self);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (strip->GetTrack() != nullptr && strip->contentChanged) strip->contentChanged();
}

void TrackControlStrip::RefreshColors(LockToken& /*token*/) {
  Track* track = GetTrack();
  if (track == nullptr) return;
  const ColorValue color = TrackRowColor(*track, *track);
  if (color == rackColor_) return;
  rackColor_ = color;
  rack_.SetColors(color, PaletteEntry(4));
}

Track* TrackControlStrip::GetTrack() const noexcept { return static_cast<Track*>(track_.Get()); }
Track* TrackControlStrip::MeterTrack() const noexcept { return static_cast<Track*>(meterTrack_.Get()); }
Track* TrackControlStrip::LevelSource() const noexcept { return static_cast<Track*>(levelSource_.Get()); }
Track* TrackControlStrip::RowBounceTrack() const noexcept { return static_cast<Track*>(bounceTrack_.Get()); }

void TrackControlStrip::SetMeterZones(float low, float high, int meterScale) noexcept {
  zoneLow_ = low;
  zoneHigh_ = high;
  meterScale_ = meterScale;
}

// Settles which tracks of the run feed the meter and the bounce button. It needs a track, which
// Layout checks, and must run before UpdateButtons and PlaceMeter, which read its results.
void TrackControlStrip::FindChainRoles() {
  Track* track = GetTrack();
  Track* meter = NearestInRun(*track, [](const Track& t) { return t.HasMeter(); });
  Track* chainBounce = NearestInRun(*track, [](const Track& t) { return t.IsBounceEnabled(); });
  meterTrack_.Set(meter);
  Track* source = meter;
  // A silent meter track has nothing to show while an audible track of the run plays its bounce,
  // so the levels come from that one. meterTrack_ stays as it is and still decides about RMS in
  // RefreshMeter.
  if (meter != nullptr && meter->silent && chainBounce != nullptr && !chainBounce->silent &&
      chainBounce->Derived().bouncePlaying)
    source = chainBounce;
  levelSource_.Set(source);
  inputMonitoring_ = track->InputMeterLayout() != 0;
  // Input monitoring takes precedence over the output layout. A layout of 0 leaves the strip
  // without a meter.
  meterLayout_ = inputMonitoring_ ? track->InputMeterLayout() : source != nullptr ? source->Derived().outputLayout : 0;

  // The bounce and mute buttons' track: none with a merged child below.
  Track* bounce = nullptr;
  if (track->GetChainChild() == nullptr) {
    bounce = chainBounce;
    if (bounce == nullptr) {
      // The run itself has just been searched in vain, so the search goes on above its head,
      // through hosts that have rows of their own, up to the first track that is no chain child.
      Track* head = RunHead(*track);
      for (Track* t = head->IsChainChild() ? head->GetChainHost() : nullptr; t != nullptr; t = t->GetChainHost()) {
        if (t->IsBounceEnabled()) {
          bounce = t;
          break;
        }
        if (!t->IsChainChild()) break;
      }
    }
  }
  bounceTrack_.Set(bounce);
}

void TrackControlStrip::UpdateButtons(const Frame& frame) {
  const Track& track = *GetTrack();
  const TrackProperties& p = track.Properties();
  const Track* bounce = RowBounceTrack();
  const int b = frame.buttonSize;
  const int margin = 5 * b / 18;
  // Only the vertical meter takes room from the buttons, as it stands at the strip's right edge.
  const int reserve = frame.meterMode == 2 ? kVerticalMeterWidth : 0;
  const int right = RectRef().width - reserve - margin;
  SkinBitmaps& skin = ProgramSkin();

  struct ButtonState {
    bool lit;
    ColorValue litColor;
    bool on;  // the image for on
  };
  const auto lights = TrackStatusLights(track, bounce);
  const auto state = [&](TrackStatusRole role) {
    const TrackStatusLight& light = lights[role];
    return ButtonState{light.lit, LitColor(light.shadeSet, light.own), light.framed};
  };
  const ButtonState states[kButtonCount] = {
      state(kStatusBounce), state(kStatusSolo), state(kStatusMute), state(kStatusRecord), {false, 0, p.laneMinimized},
  };
  for (int role = 0; role < kButtonCount; ++role) {
    ButtonControl& button = Button(role);
    // Right to left: minimize lane at right - B, record arm at right - 2B - 1,
    // mute at right - 3B - 2 and so on.
    const int k = kButtonCount - role;
    // In a strip 200 wide with size 18 and the vertical meter, the margin is 5 and right is 200 -
    // 8 - 5 = 187. The minimize button (k = 1) starts at 169 and the bounce button (k = 5) at 187
    // - 90 - 4 = 93.
    const int faceX = right - k * b - (k - 1);
    const Rect face{faceX, 0, b, b};
    // The height test catches a button that has not been placed yet. The second rectangle reaches
    // one pixel past the face at each side and the margin above and below it.
    if (button.GetRect() != face || button.RectRef().height == 0)
      button.SetFaceRect(face, {faceX - 1, -margin, b + 2, b + 2 * margin});
    const ButtonState& state = states[role];
    // Colours, highlight and images are set only where they differ, so a layout that changes
    // nothing does not repaint the buttons.
    if (role != kMinimizeLane && button.highlightFaceColor != state.litColor) {
      button.SetHighlightColor(state.litColor, PaletteEntry(6));
      button.InvalidateAll();
    }
    if (button.IsHighlighted() != state.lit) button.SetHighlighted(state.lit);
    Bitmap* image = nullptr;
    Bitmap* lit = nullptr;
    // This role has no letter: its entry in kLetterOf is -1 and must not reach TrackLetter. Its
    // glyph follows the lane's state and is the same lit or not.
    if (role == kMinimizeLane) {
      image = lit = state.on ? &skin.maximizeGlyph : &skin.minimizeGlyph;
    } else {
      image = &skin.TrackLetter(kLetterOf[role], 1, state.on ? 0 : 2);
      lit = &skin.TrackLetter(kLetterOf[role], 0, state.on ? 0 : 2);
    }
    if (button.image != image || button.highlightImage != lit) {
      button.image = image;
      button.highlightImage = lit;
      button.ClearImages();
      button.InvalidateAll();
    }
  }
  ButtonControl& bounceButton = Button(kBounce);
  // Attaches or detaches the button only when the presence of a bounce track changed. Once
  // detached it is no longer part of the strip, so the strip repaints the area it leaves.
  if (bounce == nullptr && bounceButton.Parent() != nullptr) {
    bounceButton.Detach();
    Invalidate(bounceButton.RectRef());
  } else if (bounce != nullptr && bounceButton.Parent() == nullptr) {
    bounceButton.SetParent(this);
  }
}

// An empty rectangle stands for no meter, and RefreshMeter stops at it. It results from a layout
// of 0 as well as from a mode other than 1 and 2.
void TrackControlStrip::PlaceMeter(const Frame& frame) {
  Rect meter;
  if (frame.meterMode == 2 && meterLayout_ != 0) {
    meter = {RectRef().width - kVerticalMeterWidth, 0, kVerticalMeterWidth, RectRef().height};
    meterTicks_ = VerticalMeterTicks(meter.height);
  } else if (frame.meterMode == 1 && meterLayout_ != 0) {
    meter = HorizontalMeterRect(frame.leftPaneWidth, 0, frame.buttonSize, frame.stripX);
    meterTicks_ = HorizontalMeterTicks(meter);
  }
  if (meter.width <= 0) meterTicks_ = {};
  // The old and the new area are both repainted, or a meter that moved would leave its former
  // picture behind.
  if (meter != meterRect_) {
    Invalidate(meterRect_);
    meterRect_ = meter;
    Invalidate(meterRect_);
  }
}

void TrackControlStrip::Layout(LockToken& token, const Frame& frame) {
  buttonSize_ = frame.buttonSize;
  // OnTrackChanged lays out again from this copy, without the pane supplying a frame.
  frame_ = frame;
  laidOut_ = true;
  // The steps after this use the track without a check, so a strip without one ends here with its
  // buttons hidden.
  if (GetTrack() == nullptr) {
    for (ButtonControl& button : buttons_) button.SetVisible(false);
    meterRect_ = {};
    return;
  }
  for (ButtonControl& button : buttons_) button.SetVisible(true);
  FindChainRoles();
  UpdateButtons(frame);
  PlaceMeter(frame);
  // The rack comes last because it may change the strip's height.
  PlaceRack(token, frame);
}

void TrackControlStrip::PlaceRack(LockToken& token, const Frame& frame) {
  Track& track = *GetTrack();
  const int b = frame.buttonSize;
  // The rack gets what is left below the row of buttons; this may be zero or negative in a low
  // row.
  const int room = RectRef().height - b;
  const bool fits = frame.minimumFit && !track.Properties().laneMinimized && !track.Derived().collapsedAway;
  if (!fits && room <= 0) {
    rack_.SetRowCount(0);
    if (rack_.Parent() != nullptr) rack_.Detach();
    return;
  }
  RackOptions& o = rack_.Options();
  o.showChain = frame.showChain;
  o.showSourceSelector = frame.showSourceSelector;
  o.showInputSelector = frame.showInputSelector;
  o.controlType = frame.controlType;
  o.showGain = o.showPan = o.showSend = frame.controlType != 0;
  o.gainTextWidth = frame.gainTextWidth;
  o.panTextWidth = frame.panTextWidth;
  o.maximumHeight = frame.minimumFit ? 0 : room;
  RackMetrics metrics;
  metrics.buttonSize = b;
  rack_.SetMetrics(metrics);

  // The rows: up through the run to its head with the chain shown, else
  // to the fader track, else the track alone.
  Track* top = &track;
  if (frame.showChain) {
    top = RunHead(track);
  } else if (frame.controlType != 0) {
    if (Track* fader = NearestInRun(track, [](const Track& t) { return t.HasFaderControl(); })) top = fader;
  }
  rack_.BindTracks(token, top->GetParent(), &track);
  RefreshColors(token);
  // The rack starts at x = 1, so the 1 taken off lets it end where the vertical meter, or else the
  // strip, has its edge.
  const int width = RectRef().width - (frame.meterMode == 2 ? kVerticalMeterWidth : 0) - 1;
  if (rack_.Parent() != this) rack_.SetParent(this);
  // The rack first gets the room there is, since its content height is read only after its own
  // layout at this width. With minimumFit it is then stretched to its content or the room,
  // whichever is more.
  rack_.SetRect({1, b, width, std::max(room, 0)});
  rack_.Layout(token, width);
  const int needed = rack_.ContentHeight();
  if (!frame.minimumFit) return;
  rack_.SetRect({1, b, width, std::max(needed, room)});
  // With buttons of 18 and a strip 50 high the room is 32; a rack that needs 60 makes the strip 78
  // high. A smaller rack leaves the height alone.
  if (needed > room) SetSize(RectRef().width, needed + b);
}

void TrackControlStrip::RefreshMeter(LockToken& token, const TrackMeterLookup& lookup,
                                     const InputMeterLookup& inputLookup) {
  if (meterRect_.width <= 0 || meterLayout_ == 0) return;
  const Track* source = inputMonitoring_ ? nullptr : LevelSource();
  // An armed track's meter shows the device inputs that feed it, without RMS.
  const std::int32_t firstInput = inputMonitoring_ && GetTrack() != nullptr ? FirstInputChannelOf(*GetTrack()) : -1;
  // The layout's top byte is the channel count: 0x02000000 gives 2. The clamp keeps the loop
  // inside readings_.
  const int channels = std::clamp(static_cast<int>(meterLayout_ >> 24), 0, static_cast<int>(readings_.size()));
  const Track* meterTrack = MeterTrack();
  const bool rms = meterTrack != nullptr && meterTrack->Properties().rmsMeter;
  for (int i = 0; i < channels; ++i) {
    ChannelMeterReading& reading = readings_[static_cast<std::size_t>(i)];
    if (inputMonitoring_) {
      // A channel without a reading is cleared, or the value of the previous refresh would stay on
      // show.
      if (firstInput < 0 || !inputLookup || !inputLookup(firstInput + i, reading)) reading = {};
      reading.rms = 0.0f;
    } else if (source == nullptr || !lookup || !lookup(token, *source, i, reading)) {
      reading = {};
    }
    if (!rms) reading.rms = 0.0f;
  }
  const StripLevels levels = CombineChannelLevels({readings_.data(), static_cast<std::size_t>(channels)});
  // Only a change in the combined levels repaints the meter, so a steady or quiet signal costs no
  // drawing.
  if (levels == levels_) return;
  levels_ = levels;
  Invalidate(meterRect_);
}

bool TrackControlStrip::HandleEvent(WidgetEvent& event) {
  switch (event.code) {
    // Presses are only claimed here; the command runs on the click. A click's data1 holds the
    // address of the button it came from, which is matched against the strip's own.
    case kEventControlPressed:
    case kEventControlRightPressed:
      return true;
    case kEventControlClicked:
    case kEventControlRightClicked:
      for (int role = 0; role < kButtonCount; ++role)
        if (event.data1 == reinterpret_cast<std::uintptr_t>(&Button(role))) return ActOnButton(role, event.flags);
      return false;
    default:
      return false;
  }
}

bool TrackControlStrip::ActOnButton(int role, std::uint32_t flags) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* track = GetTrack();
    // If the track is gone by the time of the click, the event still counts as handled.
    if (track == nullptr) return true;
    const std::uint32_t modifiers = flags & (kEventShift | kEventCtrl | kEventAlt);
    switch (role) {
      case kBounce: ToggleTrackBounce(token, *track, modifiers); break;
      case kSolo: ToggleTrackSolo(token, *track, modifiers); break;
      case kMute: ToggleTrackMute(token, *track, modifiers); break;
      case kRecordArm: ToggleTrackRecordArm(token, *track, modifiers); break;
      default:
        // Ctrl must be the only modifier to hide the lane; Ctrl with Shift, say, minimizes it like
        // a plain click.
        if (modifiers == kEventCtrl)
          ToggleHideTrackLane(token, *track);
        else
          ToggleMinimizeTrackLane(token, *track);
        break;
    }
  }
  // The block above has released the exclusive lock by now, so the owner's callback does not run
  // under it.
  if (changed) changed();
  return true;
}
