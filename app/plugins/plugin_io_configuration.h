#pragma once
// The fixed table of input/output configurations a plug-in's channel
// layouts are probed against, in probing order: what the plug-in receives,
// what it sends, whether it counts as a surround configuration, and the
// name its mappings carry.

#include <array>
#include <cstdint>

#include "devices/audio/channel_layout_names.h"
#include "engine/streams/channel_layout.h"

struct PluginIoConfiguration {
  static constexpr ChannelLayout kNone = 0;
  static constexpr ChannelLayout kMono = channel_layout::kMono;
  static constexpr ChannelLayout kStereo = channel_layout::kStereo;
  static constexpr ChannelLayout k50 = channel_layout::kSurround50;
  static constexpr ChannelLayout k51 = channel_layout::kSurround51;
  static constexpr ChannelLayout k71 = channel_layout::kSurround71;
  static constexpr std::size_t kCount = 21;

  bool surround;
  ChannelLayout input;
  ChannelLayout output;
  const wchar_t* name;

  std::int32_t InputChannels() const noexcept { return LayoutChannels(input); }
  std::int32_t OutputChannels() const noexcept { return LayoutChannels(output); }

  static const std::array<PluginIoConfiguration, kCount>& Table();
  // The first entry with that input and output, or kCount.
  static std::size_t Find(ChannelLayout input, ChannelLayout output);
};
