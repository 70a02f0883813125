#pragma once
// The file browser's path bar: the shown folder's path in the panel's
// header, where each ancestor's part of the text is a segment the user
// points at and clicks to go up to that folder.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where each ancestor's text ends, from the header's left: the parent
// first, the top-level folder last; empty for a top-level folder. The walk
// also ends where a parent is empty or the path itself ("abc:").
std::vector<std::int32_t> MeasurePathBar(const std::wstring& shown, std::int32_t textOffset,
                                         const std::function<std::int32_t(std::wstring_view)>& textWidth);

// The segment under x (from the header's left): the farthest ancestor
// whose text still reaches past x; -1 right of the parent's text.
std::int32_t PathBarSegmentAt(const std::vector<std::int32_t>& widths, std::int32_t x);

// The folder `levels` levels above the shown one (fewer where the walk of
// MeasurePathBar ends).
std::wstring AncestorFolderPath(const std::wstring& shown, std::int32_t levels);
