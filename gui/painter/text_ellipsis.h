#pragma once
// Shortening a one-line text to a width: the longest beginning of it that
// fits with an ellipsis (U+2026) after it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The width a text takes in the font in use.
using TextMeasure = std::function<std::int32_t(std::wstring_view text)>;

// The text as it is when it fits; else its longest beginning with "…" that
// fits; the ellipsis alone, or nothing, when even that is too wide.
std::wstring ShortenWithEllipsis(std::wstring_view text, std::int32_t width, const TextMeasure& measure);
