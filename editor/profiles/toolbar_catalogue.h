#pragma once
// Every element a toolbar pane can show, in the order the toolbar dialog
// lists them, with the headings between the groups (id 0) and the four
// groupings. Element ids double as the element widgets' ids; keys are what
// the profiles store.

#include <cstdint>
#include <span>
#include <string_view>

struct ToolbarCatalogueEntry {
  std::int32_t id;             // 0 for a heading
  std::wstring_view name;      // as the toolbar dialog lists it
  std::string_view key;        // empty for headings and groupings
};

namespace toolbar_element {
constexpr std::int32_t kSequenceEditGrouping = 65718;
constexpr std::int32_t kSoundEditGrouping = 65719;
constexpr std::int32_t kTrackGrouping = 65720;
constexpr std::int32_t kTransportGrouping = 65721;
constexpr std::int32_t kSeparator = 65723;
constexpr std::int32_t kSpace = 65724;
constexpr std::int32_t kSlice = 65725;
constexpr std::int32_t kStretch = 65726;
constexpr std::int32_t kCenterAlign = 65727;
constexpr std::int32_t kRightAlign = 65728;
constexpr std::int32_t kNewTrackMenu = 65751;
constexpr std::int32_t kGlobalSolo = 65752;
constexpr std::int32_t kGlobalMute = 65753;
constexpr std::int32_t kGlobalRecord = 65754;
constexpr std::int32_t kTrackTagBar = 65755;
constexpr std::int32_t kPlay = 65761;
}  // namespace toolbar_element

std::span<const ToolbarCatalogueEntry> ToolbarCatalogue() noexcept;

// The element whose key matches (same length, ASCII letters in any case);
// 0 when none does.
std::int32_t ToolbarElementForKey(std::string_view key) noexcept;
// The row of an element or grouping id; null for 0 and for ids without a
// row.
const ToolbarCatalogueEntry* ToolbarCatalogueEntryFor(std::int32_t id) noexcept;
// The key of an element id; empty for an id that is no element.
std::string_view ToolbarElementKey(std::int32_t id) noexcept;
