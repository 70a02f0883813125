// A strip's rectangles for the fader and the meter bars, and the meter
// refresh that repaints only the bars whose readings changed.
#include <algorithm>
#include <bit>

#include "model/tracks/track.h"
#include "model/tracks/track_input_channel.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

// The speaker groups a wide meter leaves a gap between, in meter order.
constexpr std::uint32_t kMeterSpeakerGroups[] = {0x0C7, 0x600, 0x130, 0x008};
constexpr int kMinusFortyEightMark = 60;

// The speaker bit of a layout's n-th channel (0 past its speakers).
std::uint32_t NthSpeaker(std::uint32_t speakers, std::int32_t n) noexcept {
  // Each round clears the lowest set bit, and the return isolates the lowest one left. For
  // speakers 0x0B and n = 2, the mask goes to 0x0A, then 0x08, and 0x08 is returned.
  for (; speakers != 0; speakers &= speakers - 1)
    if (n-- == 0) return speakers & (~speakers + 1);
  return 0;
}

}  // namespace

Rect MixerStrip::FaderRect() const noexcept {
  const MixerMetrics& m = panel_.Metrics();
  const MixerScale& scale = panel_.Scale();
  const int w = RectRef().width;
  const int r = m.faderCapHeight / 2;
  int e = 5;
  if (meterWidth_ > 0) {
    // Sets the fader in so that it ends four pixels before the centred meter. With a strip of 100,
    // a meter of 20 and a text width of 30, the meter starts at 40, the inset is 6 and the fader
    // spans 6 to 36. Results under 5 keep the default inset.
    const int beside = (w - meterWidth_ + 1) / 2 - m.valueTextWidth - 4;
    if (beside >= 5) e = beside;
  }
  const double zoom = panel_.ZoomFactor();
  if (zoom < 1.0) --e;
  if (zoom < 0.8) --e;
  // Half a cap is added above the scale's top and below the lowest mark, so the cap can be centred
  // on either end.
  return {e, scale.top - r, std::min(w - 2 * e, m.valueTextWidth), 2 * r + 1 + (scale.markY[kMinusFortyEightMark] - scale.top)};
}

Rect MixerStrip::SurfaceBadgeRect() const noexcept {
  const Track* track = GetTrack();
  // A negative surfaceStrip means there is no badge, and a strip at its minimized width has no
  // room for one.
  if (track == nullptr || track->surfaceStrip < 0 || RectRef().width <= kMinimizedWidth) return {};
  const MixerMetrics& m = panel_.Metrics();
  const Rect& arm = buttons_[kRecordArm].GetRect();
  const int width = m.buttonSize;
  return {RectRef().width - width - 3, arm.y + arm.height + 2 * m.spacing, width, m.smallRowHeight - 2};
}

Rect MixerStrip::MeterRect() const noexcept {
  const MixerScale& scale = panel_.Scale();
  return {(RectRef().width - meterWidth_ + 1) / 2, scale.top, meterWidth_, scale.length};
}

std::uint32_t MixerStrip::MeterChannelSpeaker(std::int32_t channel) const noexcept {
  return NthSpeaker(channel_layout::SpeakerMask(channelLayout_), channel);
}

Rect MixerStrip::MeterChannelRect(std::int32_t channel) const noexcept {
  const Rect meter = MeterRect();
  int x = meter.x + channel * (barWidth_ + 1);
  const std::uint32_t speakers = channel_layout::SpeakerMask(channelLayout_);
  // Stereo and layouts without a speaker mask keep the even spacing of one pixel between bars, as
  // does a channel past the layout's speakers.
  if (channelLayout_ != channel_layout::kStereo && speakers != 0) {
    const std::uint32_t bit = NthSpeaker(speakers, channel);
    if (bit != 0) {
      x = meter.x + std::popcount(speakers & (bit - 1)) * (barWidth_ + 1);
      for (const std::uint32_t group : kMeterSpeakerGroups) {
        if ((group & bit) != 0) break;
        if ((group & speakers) != 0) x += 3;
      }
    }
  }
  return {x, meter.y, barWidth_, meter.height};
}

std::int32_t MixerStrip::FirstInputChannel() const noexcept {
  const Track* track = GetTrack();
  return track != nullptr ? FirstInputChannelOf(*track) : -1;
}

// Compares new readings with those in shown_ and returns how many bars were marked for repainting.
// A minimized strip returns early and leaves its stored readings untouched.
std::int32_t MixerStrip::RefreshMeter(LockToken& token, const MixerMeterSource& source, bool visible) {
  if (IsMinimized() || RectRef().width <= kMinimizedWidth) return 0;
  const Track* track = GetMeterSourceTrack();
  // An armed track's meter shows the device inputs that feed it, without RMS.
  const std::int32_t firstInput = hasOwnLayout_ ? FirstInputChannel() : -1;
  // The conditional covers the whole test: with its own layout the strip needs only readInput,
  // otherwise it needs both read and a source track.
  if (hasOwnLayout_ ? source.readInput == nullptr : source.read == nullptr || track == nullptr) return 0;
  const std::int32_t channels = std::min(meterChannels_, kMaxMeterChannels);
  const bool barsShown = visible && panel_.Scale().length > 0 && barWidth_ > 0;
  bool holdChanged = false;
  std::int32_t repainted = 0;
  for (std::int32_t c = 0; c < channels; ++c) {
    ChannelMeterReading reading = shown_[static_cast<std::size_t>(c)];
    if (!hasOwnLayout_) {
      source.read(source.context, token, *track, c, reading);
    } else if (firstInput < 0) {
      // An armed strip without an input shows an empty reading, so its bars fall to nothing
      // instead of freezing.
      reading = {};
    } else {
      source.readInput(source.context, firstInput + c, reading);
      reading.rms = 0.0f;
    }
    ChannelMeterReading& shown = shown_[static_cast<std::size_t>(c)];
    if (reading == shown) continue;
    // A changed hold repaints the peak box once after the loop. It does not by itself repaint a
    // bar or add to the count.
    holdChanged = holdChanged || reading.held != shown.held;
    const bool barChanged = reading.peak != shown.peak || reading.rms != shown.rms || reading.overload != shown.overload;
    shown = reading;
    if (barChanged && barsShown) {
      Invalidate(MeterChannelRect(c));
      ++repainted;
    }
  }
  if (holdChanged && visible && !peakHoldRect_.IsEmpty()) Invalidate(peakHoldRect_);
  return repainted;
}

std::int32_t MixerStripPanel::RefreshMeters(LockToken& token, const MixerMeterSource& source, const Rect& visible) {
  std::int32_t repainted = 0;
  for (const auto& strip : strips_) {
    // A strip out of view takes its values but repaints nothing.
    const Rect& r = strip->RectRef();
    // Only the horizontal overlap counts, and touching edges don't: with a visible x of 100, a
    // strip at 40 that is 60 wide ends at 100 and is out of view.
    const bool inView = r.x + r.width > visible.x && r.x < visible.x + visible.width;
    repainted += strip->RefreshMeter(token, source, inView);
  }
  return repainted;
}
