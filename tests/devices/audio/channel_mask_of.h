#pragma once
// A channel mask with the given channels set.

#include <cstdint>
#include <initializer_list>

#include "devices/audio/channel_mask.h"

namespace tarvik_test {

inline ChannelMask Mask(std::initializer_list<std::int32_t> channels) {
  ChannelMask m;
  for (auto c : channels) m.Set(c);
  return m;
}

}  // namespace tarvik_test
