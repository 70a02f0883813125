/*
 * Hands out the installed input source or else the platform's, and limits bar thickness to 12 to
 * 64 pixels.
 */
#include "gui/scrolling/scroll_input.h"

#include <algorithm>

namespace {

ScrollInputSource* installed = nullptr;

}  // namespace

ScrollInputSource& PlatformScrollInput() noexcept;

ScrollInputSource& CurrentScrollInput() noexcept { return installed != nullptr ? *installed : PlatformScrollInput(); }

// Only the pointer is kept, so the source must outlive its installation; null brings the
// platform's back.
void SetScrollInputSource(ScrollInputSource* source) noexcept { installed = source; }

std::int32_t ClampScrollBarThickness(std::int32_t pixels) noexcept { return std::clamp(pixels, 12, 64); }
