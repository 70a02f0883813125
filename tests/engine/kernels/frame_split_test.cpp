// Splitting interleaved frames gives every channel its own samples, byte for
// byte, for every width and channel count, odd frame counts and unaligned
// buffers, and writes nothing past a channel's run or into skipped channels.

#include "engine/kernels/frame_split.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::uint8_t kGuard = 0xA5;

TEST(FrameSplit, EveryWidthAndChannelCountMatchesTheFrameOrder) {
  std::mt19937 random(7);
  for (std::int32_t width : {1, 2, 3, 4, 8}) {
    for (std::int32_t channels = 1; channels <= kMaxSplitChannels; ++channels) {
      for (std::int32_t frames : {0, 1, 3, 7, 8, 9, 16, 31, 100}) {
        for (bool skipOne : {false, true}) {
          const std::size_t offset = 1 + random() % 7;
          std::vector<std::uint8_t> source(offset + std::size_t(frames * channels * width));
          for (auto& b : source) b = std::uint8_t(random());
          const std::size_t run = std::size_t(frames * width);
          std::vector<std::vector<std::uint8_t>> outputs(std::size_t(channels),
                                                         std::vector<std::uint8_t>(offset + run + 16, kGuard));
          const std::int32_t skipped = skipOne ? channels - 1 : -1;
          std::uint8_t* destinations[kMaxSplitChannels] = {};
          for (std::int32_t c = 0; c < channels; ++c) {
            if (c != skipped) destinations[c] = outputs[std::size_t(c)].data() + offset;
          }
          SplitFrames(source.data() + offset, channels, width, frames, destinations);
          for (std::int32_t c = 0; c < channels; ++c) {
            const auto& out = outputs[std::size_t(c)];
            for (std::size_t i = 0; i < out.size(); ++i) {
              std::uint8_t expected = kGuard;
              if (c != skipped && i >= offset && i < offset + run) {
                const std::size_t frame = (i - offset) / std::size_t(width), byte = (i - offset) % std::size_t(width);
                expected = source[offset + (frame * std::size_t(channels) + std::size_t(c)) * std::size_t(width) + byte];
              }
              ASSERT_EQ(out[i], expected) << "width " << width << " channels " << channels << " frames " << frames
                                          << " channel " << c << " byte " << i;
            }
          }
        }
      }
    }
  }
}

TEST(FrameSplit, UnsupportedShapesCopyNothing) {
  std::vector<std::uint8_t> source(64, 1), out(64, kGuard);
  std::uint8_t* destinations[kMaxSplitChannels + 1] = {};
  for (auto& d : destinations) d = out.data();
  SplitFrames(source.data(), kMaxSplitChannels + 1, 2, 2, destinations);
  SplitFrames(source.data(), 2, 5, 2, destinations);
  SplitFrames(source.data(), 0, 2, 2, destinations);
  for (std::uint8_t b : out) ASSERT_EQ(b, kGuard);
}

}  // namespace
