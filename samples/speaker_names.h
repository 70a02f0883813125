#pragma once
// The short names of the channel-layout speaker bits.

#include <cstdint>
#include <string>

// The speaker's name, or the 1-based channel number for a speaker of 0 or a
// bit without a name.
std::wstring SpeakerName(std::uint32_t speaker, std::int32_t index);
