#pragma once
// The first device input channel that feeds a track: its active input
// mapping's first input channel, -1 without an input mapping.

#include <cstdint>

class Track;

std::int32_t FirstInputChannelOf(const Track& track) noexcept;
