/*
 * Lays out the mixer's strips from left to right, one for each shown track. LayoutStrips walks the
 * track tree and has PlaceStrip bind, size and position a strip for each track that passes, while
 * a LayoutRun collects the extremes of the pass. From these LayoutRows derives row positions
 * common to all strips, and PlaceHeaders then gives strips and group headers their final
 * rectangles. The order matters, because widths decide the rack heights, and those decide where
 * the faders start. Strips are kept and bound anew from pass to pass, and a table by track index
 * finds the strip of a track.
 */
#include "regions/mixer/mixer_strip_panel.h"

#include <algorithm>
#include <cmath>

#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/tracks/track.h"

// The running values of one layout pass.
struct LayoutRun {
  std::int32_t gap = 3;
  // Starts high so that the first strip placed lowers it; the group headers are then counted from
  // the shallowest strip shown.
  std::int32_t smallestDepth = 63;
  std::int32_t largestGroupLevel = 0;
  // Set when a strip's track has children; the header area is then at least two half buttons high.
  bool groupFlag = false;
  bool panFlag = false;
  std::int32_t rackHeight = 0;
  // Narrowest space beside a meter. If no strip has a meter the start value remains, and both
  // kinds of scale count as having room.
  std::int32_t smallestFreeWidth = 65535;
};

namespace {

constexpr double kSmallestZoom = 0.2;
constexpr double kLargestZoom = 3.0;

std::int32_t DepthOf(const Track& track) noexcept { return track.Derived().displayDepth; }

// The bar width of a meter of `channels` channels whose unscaled bars are
// `b0` wide, at zoom z.
std::int32_t BarWidth(std::int32_t b0, std::int32_t channels, double z) noexcept {
  // Enlarged bars grow faster the fewer channels there are. At zoom 1.5 a bar of 7 becomes 18 with
  // two channels, 14 with eight and 11 with more; adding 0.5 before the cut rounds to the nearest
  // pixel.
  if (z > 1.0) {
    const double growth = channels <= 2 ? 1 + 3 * (z - 1) : channels <= 8 ? 1 + 2 * (z - 1) : z;
    return static_cast<std::int32_t>(std::trunc(b0 * growth + 0.5));
  }
  // Shrunk bars lose whole pixels instead of being scaled. This test has to come before the one
  // for 0.6, which would catch the same zooms.
  if (z < 0.4 && channels >= 3) return b0 - 3;
  if (z < 0.6) return b0 - 2;
  if (z < 0.8) return b0 - 1;
  return b0;
}

// True when a track above hides its child tracks.
bool HiddenByGroup(const Track& track) noexcept {
  for (const Track* t = track.GetParent(); t != nullptr; t = t->GetParent())
    if (t->Derived().childrenHidden) return true;
  return false;
}

}  // namespace

// With all groups expanded, a hidden track is shown after all if a group above it hides its
// children; one hidden without such a group stays hidden.
bool MixerStripPanel::HiddenFromPanel(const Track& track) const noexcept {
  return track.hidden && !(Flag(kExpandAllGroups) && HiddenByGroup(track));
}

MixerStripPanel::MixerStripPanel() {
  settings_.stripFlags.fill(true);
  for (MixerStripFlag flag : {kMinimizeAudioTracks, kMinimizeMidiTracks, kMinimizeParamTracks, kExpandAllGroups})
    settings_.stripFlags[flag] = false;
  headerLayer_.SetParent(this);
}

MixerStripPanel::~MixerStripPanel() {
  // An open value edit is ended while the strips still exist, under the exclusive lock that
  // EndValueEdit takes as its token.
  if (EditedTrack() != nullptr) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    EndValueEdit(hold);
  }
  surfaceFollower_.DisconnectFromAll();
  surfaceFollower_.CancelPending();
  // The selection points to one of the strips, so it is cleared before they are destroyed.
  selected_ = nullptr;
  strips_.clear();
}

void MixerStripPanel::SetSettings(const MixerSettings& settings) {
  settings_ = settings;
  // The zoom in use is clamped while the stored settings keep the given number: 4.0 gives a zoom
  // of 3.0. No layout is started here.
  SetZoomFactor(settings.zoomFactor);
}

void MixerStripPanel::SetZoomFactor(double zoom) { zoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom); }

void MixerStripPanel::SetArrangement(Arrangement* arrangement) { arrangement_.Set(arrangement); }

// LayoutStrips uses the class directly as the gap between strips, 3, 2 or 1 pixels.
std::int32_t MixerStripPanel::ZoomClass() const noexcept { return zoom_ >= 1.0 ? 3 : zoom_ >= 0.4 ? 2 : 1; }

MixerStrip* MixerStripPanel::StripOf(const Track& track) const noexcept {
  // A negative track index turns into a huge number here, fails the range test and yields null, as
  // does a track that has no strip in the current pass.
  const auto index = static_cast<std::size_t>(track.trackIndex);
  return index < stripByTrackIndex_.size() ? stripByTrackIndex_[index] : nullptr;
}

// Outside the main panel a track has to belong to the master chain or a bus chain to be shown; the
// two include flags can rule out either kind in both sorts of panel.
bool MixerStripPanel::Passes(const Track& track, const Filter& filter) const noexcept {
  const bool master = track.Derived().masterChainMember;
  const bool bus = track.Derived().busChain;
  return (filter.includeMasterChain || !master) && (filter.includeBusReturns || !bus) &&
         (filter.mainPanel || master || bus);
}

// Returns the strip at the index, or makes a new one at the end. The index may be at most the
// number of strips, which holds because LayoutStrips counts up by one.
MixerStrip& MixerStripPanel::NextStrip(std::size_t index) {
  if (index < strips_.size()) return *strips_[index];
  auto strip = std::make_unique<MixerStrip>(*this);
  strip->SetParent(this);
  strip->Header().SetParent(&headerLayer_);
  LayoutChanged.ConnectTo(strip->LayoutWanted);
  strips_.push_back(std::move(strip));
  ++made_;
  return *strips_.back();
}

void MixerStripPanel::LayoutRack(LockToken& token, MixerStrip& strip, Track& track, LayoutRun& run) {
  RackView& rack = strip.Rack();
  const std::int32_t w = strip.RectRef().width;
  // A minimized strip has no room for a rack. Detaching it also makes the last loop of
  // LayoutStrips pass it over, and emptying it drops its rows.
  if (w <= MixerStrip::kMinimizedWidth) {
    if (rack.Parent() != nullptr) rack.SetParent(nullptr);
    rack.SetRowCount(0);
    return;
  }
  // The rack covers the tracks from the strip's own up to this one. With the chain shown that
  // reaches the top of the chain, otherwise it is the strip's own track alone.
  Track* stop = Shows(kShowChain) ? track.ChainTop()->GetParent() : track.GetParent();
  rack.SetView(view_);
  rack.BindTracks(token, stop, &track);
  RackOptions& options = rack.Options();
  const auto control = settings_.controlType;
  const bool readout = control == MixerControlType::kSliderReadout && zoom_ >= 0.6;
  options.controlType = control == MixerControlType::kDial ? 1 : readout ? 4 : 3;
  // The readout writes the value on a knob as wide as the widest value.
  options.gainKnobText = readout ? PixelSize{metrics_.valueTextWidth, metrics_.textHeight} : PixelSize{};
  options.panKnobText = readout ? PixelSize{metrics_.panTextWidth, metrics_.textHeight} : PixelSize{};
  options.smallSize = zoom_ < 0.8;
  options.showEditors = Shows(kShowEditor);
  options.showNewEffectButtons = Shows(kShowNewEffect) && Shows(kShowChain);
  options.showBypassButtons = Shows(kShowBypass) && zoom_ >= 0.4;
  options.showChain = Shows(kShowChain);
  options.showSourceSelector = Shows(kShowSource);
  options.showInputSelector = Shows(kShowInput);
  options.showGain = Shows(kShowGain);
  options.showPan = Shows(kShowPan);
  options.showSend = Shows(kShowSend);
  options.ownFader = settings_.faderMode == MixerFaderMode::kEffectChain;
  // The content height is read after the layout for this width, and the tallest rack sets the rack
  // height of all strips.
  rack.Layout(token, w);
  run.rackHeight = std::max(run.rackHeight, rack.ContentHeight());
  if (rack.Parent() == nullptr) rack.SetParent(&strip);
}

void MixerStripPanel::PlaceStrip(LockToken& token, MixerStrip& strip, Track& track, std::int32_t& x, LayoutRun& run) {
  const std::int32_t depth = DepthOf(track);
  run.smallestDepth = std::min(run.smallestDepth, depth);
  // A track that can have children counts one level deeper, which reserves header space for
  // members even while it has none.
  run.largestGroupLevel = std::max(run.largestGroupLevel, depth + (track.CanHaveChildTracks() ? 1 : 0));
  const auto index = static_cast<std::size_t>(track.trackIndex);
  if (index < stripByTrackIndex_.size()) stripByTrackIndex_[index] = &strip;
  // x already includes the gap after the previous strip. Taking it back and adding 1 moves the
  // strip up to one pixel from its neighbour: with a gap of 3, x goes back by 2. The first strip
  // stays where it is.
  if (track.Derived().collapsedAway && !Flag(kExpandAllGroups) && x > run.gap) x = x - run.gap + 1;
  if (strip.GetTrack() != &track) {
    // The strip is about to change tracks, so an edit on the old one is ended and any drag reset
    // before the new track is bound.
    if (strip.GetTrack() != nullptr && strip.GetTrack() == EditedTrack()) {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      EndValueEdit(hold);
    }
    strip.ResetDrag();
  }
  strip.BindTrack(token, track);
  if (track.GetChainChild() == nullptr && track.FirstChild() != nullptr) run.groupFlag = true;

  std::int32_t w = strip.PreferredWidth();
  strip.SetMeterGeometry(0, 0);
  if (w > MixerStrip::kMinimizedWidth) {
    w = static_cast<std::int32_t>(std::trunc(zoom_ * strip.PreferredWidth()));
    const std::int32_t natural = strip.NaturalMeterWidth();
    if (natural > 0) {
      const std::int32_t c = strip.MeterChannelCount();
      const std::int32_t b0 = track.Derived().masterChainMember && c <= 2 ? 11 : 7;
      const std::int32_t b = BarWidth(b0, c, zoom_);
      // A single channel gets one bar as wide as two bars and a pixel between them, so 7 becomes
      // 15.
      if (c == 1) strip.SetMeterGeometry(2 * b + 1, 2 * b + 1);
      else strip.SetMeterGeometry(natural - c * b0 + c * b, b);
      w = std::max(w, strip.MeterWidth() + 10);
    }
    w = std::max(w, metrics_.buttonSize + 2);
    if (natural > 0) {
      // Keeps an odd width odd after zooming: 61 at zoom 0.8 is cut to 48 and becomes 49.
      if (strip.PreferredWidth() % 2 != 0) w |= 1;
      run.smallestFreeWidth = std::min(run.smallestFreeWidth, w - strip.MeterWidth());
    }
    if (const Track* fader = strip.GetFaderTrack();
        fader != nullptr && fader->Properties().panEnabled && fader->Derived().pannable)
      run.panFlag = true;
    if (const Track* bounce = strip.GetBounceTrack();
        bounce != nullptr && !(Shows(kShowChain) && Shows(kShowBypass) && bounce->IsBounceWithoutDevice()))
      rows_.hasBounceButtons = true;
  }
  const Rect& r = strip.RectRef();
  // Position and width are settled here; top and height keep their old values until PlaceHeaders
  // sets them. LayoutRack below reads the new width from this rectangle.
  if (r.x != x || r.width != w) strip.SetRect({x, r.y, w, r.height});
  strip.Header().SetRect({x, 0, w, 0});
  LayoutRack(token, strip, track, run);
  x += run.gap + w;
}

// Stacks the rows from the title down, with y as the next free pixel, and gives the fader what
// remains. The group header height and the bounce button flag must be set before the call.
void MixerStripPanel::LayoutRows(std::int32_t availableHeight, std::int32_t minFaderHeight, const LayoutRun& run) {
  const MixerMetrics& m = metrics_;
  MixerStripRows& r = rows_;
  r.rackHeight = run.rackHeight;
  std::int32_t y = m.smallRowHeight + run.rackHeight;
  r.valueRowHeight = 0;
  if (settings_.faderMode == MixerFaderMode::kSlider) {
    r.valueRowTop = y + 1;
    r.valueRowHeight = m.fontHeight + 2;
    y += 2 + r.valueRowHeight;
  }
  r.panRowHeight = 0;
  if (run.panFlag && Shows(kShowPan) && settings_.faderMode != MixerFaderMode::kEffectChain) {
    r.panRowTop = y;
    r.panRowHeight = settings_.controlType == MixerControlType::kDial            ? 22
                     : settings_.controlType == MixerControlType::kSliderReadout ? m.textHeight + 6
                                                                                 : (m.buttonSize - 1) | 1;
    y += r.panRowHeight;
  }
  const std::int32_t b = m.buttonSize;
  r.narrowStrips = zoom_ < 1.0;
  // Without bounce buttons the column starts one slot of b + 1 pixels higher, so the first slot
  // takes up no space.
  r.buttonsTop = r.hasBounceButtons ? y : y - b - 1;
  // Below zoom 1.0 the buttons stand above the fader and push it down. With b = 16 that takes 67
  // pixels for four buttons or 50 for three, plus the spacing.
  if (r.narrowStrips) y += (r.hasBounceButtons ? 4 * b + 3 : 3 * b + 2) + m.spacing;
  r.faderTop = y;
  r.latencyRowHeight = 0;
  if (Shows(kShowLatency)) {
    r.latencyRowTop = y;
    r.latencyRowHeight = m.fontHeight;
    y += m.spacing + m.fontHeight;
  }
  // With 600 pixels available, a header of 20 and y at 200, the fader gets 379 and the strip 580,
  // which adds up to 600 again. If the minimum wins, the strips grow taller than the available
  // height.
  r.faderHeight = std::max(availableHeight - r.groupHeaderHeight - y - 1, minFaderHeight);
  // The latency row belongs under the fader, whose height was not known when the row was reserved.
  if (Shows(kShowLatency)) r.latencyRowTop += r.faderHeight;
  r.stripHeight = y + 1 + r.faderHeight;
  r.faderInnerTop = r.faderTop + m.spacing;
  r.faderInnerHeight = r.faderHeight - 2 * m.spacing;
  const std::int32_t k = m.faderCapHeight / 2;
  std::int32_t length = r.faderHeight - m.knobHeight / 2 - (k + m.spacing) - m.spacing;
  if (Shows(kShowPeakHold)) length -= m.fontHeight;
  // A scale under 10 pixels is dropped, and a length of 0 keeps MixerStrip::Paint from drawing the
  // meter.
  if (length < 10) length = 0;
  if (length > 0) {
    scale_.Rebuild(r.faderTop + k + m.spacing, length, settings_.faderMode == MixerFaderMode::kEffectChain, m.uiScale);
    const auto* arrangement = static_cast<const Arrangement*>(arrangement_.Get());
    meterMarks_ = MeterScaleMarks::For(arrangement != nullptr ? arrangement->GetRmsMeterScale() : 0);
  } else {
    scale_.length = 0;  // the marks and meter values keep their last values
  }
}

void MixerStripPanel::PlaceHeaders(LockToken& token, std::int32_t smallestDepth) {
  const Arrangement* arrangement = static_cast<const Arrangement*>(arrangement_.Get());
  const Track* master = arrangement != nullptr ? &arrangement->MasterTrack() : nullptr;
  const std::int32_t g = rows_.groupHeaderHeight;
  // A header not placed yet in this pass has no height: a group's header
  // is placed by its last shown member, reaching over all of them.
  for (const auto& strip : strips_) {
    const Rect& h = strip->Header().RectRef();
    strip->Header().SetRect({h.x, h.y, h.width, 0});
  }
  // Runs from right to left so that a group's header is first reached from its last shown member,
  // whose right edge becomes the header's right edge.
  for (std::size_t i = strips_.size(); i-- > 0;) {
    MixerStrip& strip = *strips_[i];
    const Rect& r = strip.RectRef();
    strip.SetRect({r.x, g, r.width, rows_.stripHeight});
    strip.Layout(token);
    strip.UpdateColors(token);
    const std::int32_t right = r.x + r.width;
    // A group's header that a member placed already keeps its reach.
    MixerStrip* first = strip.Header().RectRef().height == 0 || g == 0 ? &strip : nullptr;
    for (MixerStrip* s = first; s != nullptr && s->GetTrack() != nullptr;) {
      Track& track = *s->GetTrack();
      // Each level lies half a button lower: with a half button of 8 and g = 24, a strip one level
      // below the shallowest starts at 8 and its header is 16 high.
      const std::int32_t y = std::clamp((DepthOf(track) - smallestDepth) * metrics_.halfButton, 0, g);
      s->Header().SetRect({s->RectRef().x, y, right - s->RectRef().x, g - y});
      s->Header().Layout(token);
      const Track* parent = track.ChainTop()->GetParent();
      MixerStrip* up = parent != nullptr && parent != master ? StripOf(*parent) : nullptr;
      // Climbs to the parent's header and stops at one that is already placed, since its reach
      // came from a member further right. A parent without a strip ends the climb too.
      s = up != nullptr && up->Header().RectRef().height == 0 && g > 0 ? up : nullptr;
    }
  }
}

void MixerStripPanel::LayoutStrips(LockToken& token, std::int32_t availableHeight, std::int32_t minFaderHeight,
                                   const Filter& filter) {
  auto* arrangement = static_cast<Arrangement*>(arrangement_.Get());
  InvalidateAll();
  surfaceFollower_.DisconnectFromAll();
  if (filter.mainPanel && arrangement != nullptr) surfaceFollower_.ConnectTo(arrangement->SurfaceStripsChanged);

  std::size_t indexCount = 0;
  if (arrangement != nullptr)
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      indexCount = std::max(indexCount, static_cast<std::size_t>(std::max(t->trackIndex, 0)) + 1);
  // Sized for the highest index among the listed tracks and cleared, so no entry from the last
  // pass can point to a strip that is removed below.
  stripByTrackIndex_.assign(indexCount, nullptr);
  selected_ = nullptr;
  rows_.hasBounceButtons = false;

  LayoutRun run;
  run.gap = ZoomClass();
  std::int32_t x = run.gap;
  std::size_t used = 0;
  if (arrangement != nullptr) {
    Track& master = arrangement->MasterTrack();
    const Track* skipBelow = nullptr;
    for (Track* t = master.FirstChild(); t != nullptr; t = Track::NextInTree(&master, t)) {
      if (skipBelow != nullptr) {
        // The walk goes depth first, so the tracks under a collapsed one follow it directly. If
        // that one has depth 2, tracks of depth 3 and more are skipped until one of depth 2 or
        // less appears.
        if (DepthOf(*t) > DepthOf(*skipBelow)) continue;
        skipBelow = nullptr;
      }
      // In a chain the track without a chain child gets the strip and stands for the tracks above
      // it, which its rack and grid box reach by going up the chain.
      if (Passes(*t, filter) && t->GetChainChild() == nullptr && !(filter.mainPanel && HiddenFromPanel(*t)))
        PlaceStrip(token, NextStrip(used++), *t, x, run);
      if (t->Derived().childrenHidden && !Flag(kExpandAllGroups)) skipBelow = t;
    }
  }
  // Strips left over go with their racks and headers.
  while (strips_.size() > used) {
    strips_.pop_back();
    ++deleted_;
  }

  if (Track* root = RootOfFocusTrack()) SelectStrip(StripOf(*root));
  // An edit cannot go on when its track no longer has a strip, so it is ended here, once the table
  // is complete.
  if (Track* edited = EditedTrack(); edited != nullptr && StripOf(*edited) == nullptr) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    EndValueEdit(hold);
  }
  // Half the free width counts as the room on one side of the meter: 40 free pixels give 20,
  // enough for the plain scale (12) but not for the wide one (30).
  rows_.wideScaleRoom = run.smallestFreeWidth / 2 >= 30;
  rows_.scaleRoom = run.smallestFreeWidth / 2 >= 12;
  rows_.groupHeaderHeight = 0;
  if (!strips_.empty()) {
    // One half button for each level in use: levels 1 to 3 with a half button of 8 make 24 pixels.
    rows_.groupHeaderHeight = (run.largestGroupLevel - run.smallestDepth + 1) * metrics_.halfButton;
    if (run.groupFlag) rows_.groupHeaderHeight = std::max(rows_.groupHeaderHeight, 2 * metrics_.halfButton);
  }
  LayoutRows(availableHeight, minFaderHeight, run);
  PlaceHeaders(token, run.smallestDepth);
  for (const auto& strip : strips_) {
    RackView& rack = strip->Rack();
    if (rack.Parent() == nullptr) continue;
    // The racks share the tallest one's height, and a shorter one is aligned to the bottom of that
    // space.
    rack.SetRect({0, metrics_.smallRowHeight, strip->RectRef().width, run.rackHeight});
    rack.AlignToBottom();
  }
  const std::int32_t total = strips_.empty() ? run.gap : strips_.back()->RectRef().x + strips_.back()->RectRef().width + run.gap;
  headerLayer_.SetRect({0, 0, total, rows_.groupHeaderHeight});
  // With strips the height comes from the layout and can exceed the available height; an empty
  // panel just fills it.
  const std::int32_t height = strips_.empty() ? availableHeight : rows_.groupHeaderHeight + rows_.stripHeight;
  SetRect({RectRef().x, RectRef().y, total, height});
}
