#pragma once
// Maker names by System Exclusive manufacturer id, after the MIDI
// Manufacturers Association's published id assignments.

#include <cstdint>

// The name for a one-byte id 0x01..0x5F, or null (unknown or unassigned).
const wchar_t* OneByteManufacturerName(std::uint8_t id) noexcept;
// The name for a three-byte id 00 group index, or null.
const wchar_t* ThreeByteManufacturerName(std::uint8_t group, std::uint8_t index) noexcept;
