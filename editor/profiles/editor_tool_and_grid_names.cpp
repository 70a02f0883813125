/*
 * Turns tool numbers and grid codes into their stored names and back by searching two constant
 * tables. A tool's number is its position in the tool list, while a grid row carries its code,
 * since the codes have gaps. A lookup that finds nothing gives an empty view or nullopt, so the
 * caller has to choose the fallback.
 */
#include "editor/profiles/editor_tool_and_grid_names.h"


#include "core/text/text_compare.h"

namespace {

constexpr std::string_view kTools[] = {"None", "Select", "Segment", "Pencil", "Eraser",
                                       "Scalpel", "Slide", "ZoomX", "ZoomY", "ZoomXY"};

struct GridRow {
  std::int32_t code;
  std::string_view name;
};

constexpr GridRow kGrids[] = {
    {0, "Bar"},    {16, "1"},    {17, "2"},    {18, "4"},    {19, "8"},    {20, "16"},   {21, "32"},
    {22, "64"},    {23, "128"},  {32, "1T"},   {33, "2T"},   {34, "4T"},   {35, "8T"},   {36, "16T"},
    {37, "32T"},   {38, "64T"},  {39, "128T"}, {48, "1D"},   {49, "2D"},   {50, "4D"},   {51, "8D"},
    {52, "16D"},   {53, "32D"},  {54, "64D"},  {55, "128D"},
};

}  // namespace

std::string_view EditorToolName(int tool) noexcept {
  // Both ends are tested before indexing, so -1 and 10 give an empty name.
  return tool >= 0 && tool < int(std::size(kTools)) ? kTools[tool] : std::string_view();
}

std::optional<int> EditorToolForName(std::string_view name) noexcept {
  for (std::size_t i = 0; i < std::size(kTools); ++i)
    if (EqualsIgnoringAsciiCase(kTools[i], name)) return int(i);
  return std::nullopt;
}

std::string_view GridCodeName(std::int32_t code) noexcept {
  for (const GridRow& row : kGrids)
    if (row.code == code) return row.name;
  return {};
}

std::optional<std::int32_t> GridCodeForName(std::string_view name) noexcept {
  for (const GridRow& row : kGrids)
    if (EqualsIgnoringAsciiCase(row.name, name)) return row.code;
  return std::nullopt;
}

// Works because no grid row has an empty name.
bool IsValidGridCode(std::int32_t code) noexcept { return !GridCodeName(code).empty(); }
