#pragma once
// The plain rules of a press on the Notes pane's key column: which of the
// descriptor's header click actions the tool and the modifiers choose, and
// the velocity a press plays from how far into the keys it lies.

#include <cstdint>

#include "editor/profiles/notes_region_type.h"

// Exactly one of no modifier, Shift, Ctrl or Alt chooses a setting of the
// select or pencil tool; every other tool or combination gives None.
NotesHeaderAction HeaderActionFor(const NotesRegionType& settings, int tool, std::uint32_t modifiers) noexcept;
// 1 at the keys' left edge up to 127 at their right (and beyond); keys one
// pixel wide (or none) always play 127.
int KeyColumnVelocity(int offset, int width) noexcept;
