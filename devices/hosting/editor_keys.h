#pragma once
// Windows keys as a plug-in editor receives them: a character or a VST
// virtual key, and the VST modifier bits.

#include <cstdint>

// Key flags of the program's key events.
enum EditorKeyFlag : std::int32_t {
  kKeyFlagShift = 1 << 0,
  kKeyFlagControl = 1 << 1,
  kKeyFlagAlt = 1 << 2,
  kKeyFlagExtended = 1 << 4,
  kKeyFlagReleased = 1 << 5,
};

struct EditorKey {
  bool valid = false;
  std::int32_t character = 0;   // 0..122, 0 for a virtual key
  std::int32_t virtualKey = 0;  // 0..57, 0 for a character
  std::int32_t modifiers = 0;   // MODIFIER_SHIFT, MODIFIER_ALTERNATE, MODIFIER_CONTROL
};

EditorKey TranslateEditorKey(std::int32_t windowsKey, std::int32_t keyFlags) noexcept;
