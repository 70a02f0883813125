/*
 * Keeps the channel count and the speaker mask of a sound together in one layout value, and
 * converts its length between frames and seconds. The functions hold no state: the caller passes
 * the current layout in and keeps the result. A change of count may drop speakers, and a change of
 * speaker may alter the count.
 */
#include "dialogs/properties/sound_format_fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "devices/audio/channel_layout_names.h"

namespace {

namespace cl = channel_layout;

// The custom entry must stay last, since SpeakerLayoutRow leaves it out of the search and falls
// back to it.
constexpr std::array<SpeakerLayoutChoice, 9> kChoices{{
    {L"Mono", cl::kMono},
    {L"Stereo", cl::kStereo},
    {L"LCR", cl::kLcr},
    {L"Quad Surround", cl::kQuad},
    {L"5.0 Surround", cl::kSurround50},
    {L"5.1 Surround", cl::kSurround51},
    {L"6.1 Surround", cl::kSurround61},
    {L"7.1 Surround", cl::kSurround71},
    {L"Custom setup", 0},
}};

// Box order, which has to match the order of the dialog's kSpeakerIds.
constexpr std::array<std::uint32_t, 11> kBoxBits{
    cl::kFrontLeft,        cl::kFrontRight, cl::kFrontCentre, cl::kLowFrequency, cl::kBackLeft, cl::kBackRight,
    cl::kFrontLeftCentre, cl::kFrontRightCentre, cl::kBackCentre, cl::kSideLeft, cl::kSideRight,
};

// The count sits above bit 23 and the speakers in the 24 bits below.
constexpr ChannelLayout WithCount(int channels, std::uint32_t mask) {
  return static_cast<ChannelLayout>(channels) << 24 | (mask & 0xFFFFFF);
}

}  // namespace

std::span<const SpeakerLayoutChoice> SpeakerLayoutChoices() { return kChoices; }

int SpeakerLayoutRow(ChannelLayout layout) {
  for (std::size_t row = 0; row + 1 < kChoices.size(); ++row)
    if (kChoices[row].layout == layout) return static_cast<int>(row);
  return static_cast<int>(kChoices.size() - 1);
}

std::span<const std::uint32_t> SpeakerBoxBits() { return kBoxBits; }

ChannelLayout LayoutWithChannelCount(ChannelLayout layout, int channels) {
  channels = std::clamp(channels, 1, kMaximumSoundChannels);
  std::uint32_t mask = cl::SpeakerMask(layout);
  if (channels < std::popcount(mask)) {
    std::uint32_t kept = 0;
    for (int n = 0; n < channels; ++n) {
      // Isolates the lowest set bit: 1100 gives 0100.
      const std::uint32_t lowest = mask & (~mask + 1);
      kept |= lowest;
      mask &= ~lowest;
    }
    mask = kept;
  }
  return WithCount(channels, mask);
}

ChannelLayout LayoutWithSpeaker(ChannelLayout layout, std::uint32_t bit, bool on) {
  const std::uint32_t mask = cl::SpeakerMask(layout);
  const int count = cl::ChannelCount(layout);
  if (on && (mask & bit) == 0) {
    // The added speaker names the single channel, so the count stays. The result no longer equals
    // kMono, so a second speaker does add a channel.
    if (layout == cl::kMono) return layout | bit;
    return WithCount(std::min(count + 1, kMaximumSoundChannels), mask | bit);
  }
  if (!on && (mask & bit) != 0) return WithCount(count == 1 ? 1 : count - 1, mask & ~bit);
  return layout;
}

double SecondsOfFrames(std::int64_t frames, std::int64_t rate) {
  if (rate <= 0) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(frames) * 1000.0 / static_cast<double>(rate) / 1000.0;
}

double WholeMillisecondsOfFrames(std::int64_t frames, std::int64_t rate) {
  if (rate <= 0) return std::numeric_limits<double>::quiet_NaN();
  // Whole seconds and the remainder are converted apart to keep the products small: 44123 frames
  // at 44100 give 1000 + 0, so 1.0.
  return static_cast<double>(frames / rate * 1000 + frames % rate * 1000 / rate) / 1000.0;
}

std::int64_t FramesOfSeconds(double seconds, std::int64_t rate, std::int64_t maximumFrames) {
  if (rate <= 0 || !std::isfinite(seconds)) return 0;
  const double longest = static_cast<double>(maximumFrames) / static_cast<double>(rate);
  // The fraction of a frame is cut off; the outer clamp catches a product that rounding lifts past
  // the maximum.
  return std::clamp(static_cast<std::int64_t>(static_cast<double>(rate) * std::clamp(seconds, 0.0, longest)),
                    std::int64_t{0}, maximumFrames);
}
