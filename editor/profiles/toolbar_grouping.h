#pragma once
// The four ready-made element lists the toolbar dialog inserts as a whole:
// the sequence edit, sound edit, track and transport toolbars.

#include <cstdint>
#include <span>

// The elements of a grouping row (65718-65721), in order; empty for any
// other id.
std::span<const std::int32_t> ToolbarGrouping(std::int32_t groupingId) noexcept;
