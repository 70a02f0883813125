#pragma once
// The names under which editor profiles store their last tool and their
// grid, compared regardless of letter case when read.

#include <cstdint>
#include <optional>
#include <string_view>

// Tools 0 "None" to 9 "ZoomXY"; empty for any other number.
std::string_view EditorToolName(int tool) noexcept;
std::optional<int> EditorToolForName(std::string_view name) noexcept;

// Grid codes: 0 one bar ("Bar"); 16 to 23 the whole note down to 1/128
// ("1" ... "128"); 32 to 39 the same as triplets ("1T" ...); 48 to 55
// dotted ("1D" ...). Empty for a code without a name.
std::string_view GridCodeName(std::int32_t code) noexcept;
std::optional<std::int32_t> GridCodeForName(std::string_view name) noexcept;

// True for 0 and for the codes whose low four bits are 0..7 and whose high
// four bits are 1 (straight), 2 (triplet) or 3 (dotted).
bool IsValidGridCode(std::int32_t code) noexcept;
