#pragma once
// The stored form of SysEx presets: the leading run of complete SysEx
// messages, as its length (4 bytes, little-endian) followed by the zlib
// stream of the messages.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model/devices/preset.h"

inline constexpr std::uint64_t kMaxSysExFileSize = 65535;
inline constexpr std::uint64_t kMaxSysExDataSize = 0xFFFFF;

// The length of the run of SysEx messages at the start of bytes: messages
// F0 .. F7 one after another (a message cut short by the next F0 joins the
// run). 0 when the run is empty or does not end with F7.
std::size_t SysExRunLength(std::span<const std::uint8_t> bytes);

// The stored form from a .syx file of less than 64 KiB; empty when the file
// cannot be read, is too large or holds no run.
PresetData LoadSysExFile(const std::wstring& path);
// The stored form from 1 to 1,048,575 bytes in memory; empty otherwise.
PresetData MakeSysExData(std::span<const std::uint8_t> bytes);
// The messages of a stored form; empty when it is damaged or lies about
// its length.
PresetData InflateSysExData(std::span<const std::uint8_t> stored);
