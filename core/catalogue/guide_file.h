#pragma once
// Reading the markdown guide file into text.

#include <cstdint>
#include <optional>
#include <string>

// Guides from this size on are refused.
inline constexpr std::uint64_t kLargestGuideFile = 0x4000000;

// The text of a UTF-8 guide file (an optional byte-order mark skipped,
// carriage returns removed); nothing when the path is relative, the file
// cannot be read or it is too large.
std::optional<std::wstring> ReadGuideFile(const std::wstring& path);
