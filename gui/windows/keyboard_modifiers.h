#pragma once
// Shift, Ctrl and Alt of the moment as event flags (windows tree).

#include <cstdint>

std::uint32_t KeyboardModifiers();
