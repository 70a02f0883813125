#include "devices/hosting/editor_keys.h"

#include "plugins/vst2/vst2.h"

namespace {

struct KeyRange {
  std::int32_t first;
  std::int32_t last;
  std::int32_t firstVirtualKey;
};

constexpr KeyRange kKeyRanges[] = {
    {8, 9, VKEY_BACK},         {12, 12, VKEY_CLEAR},      {16, 16, VKEY_SHIFT},       {17, 17, VKEY_CONTROL},
    {18, 18, VKEY_ALT},        {19, 19, VKEY_PAUSE},      {27, 27, VKEY_ESCAPE},      {32, 32, VKEY_SPACE},
    {33, 34, VKEY_PAGEUP},     {35, 40, VKEY_END},        {41, 42, VKEY_SELECT},      {44, 47, VKEY_SNAPSHOT},
    {96, 111, VKEY_NUMPAD0},   {112, 123, VKEY_F1},       {144, 145, VKEY_NUMLOCK},   {146, 146, VKEY_EQUALS},
};

constexpr std::int32_t kReturnKey = 13;

}  // namespace

EditorKey TranslateEditorKey(std::int32_t windowsKey, std::int32_t keyFlags) noexcept {
  EditorKey key;
  if ((keyFlags & kKeyFlagShift) != 0) key.modifiers |= MODIFIER_SHIFT;
  if ((keyFlags & kKeyFlagAlt) != 0) key.modifiers |= MODIFIER_ALTERNATE;
  if ((keyFlags & kKeyFlagControl) != 0) key.modifiers |= MODIFIER_CONTROL;
  if (windowsKey >= '0' && windowsKey <= '9') {
    key.valid = true;
    key.character = windowsKey;
    return key;
  }
  if (windowsKey >= 'A' && windowsKey <= 'Z') {
    key.valid = true;
    key.character = (keyFlags & kKeyFlagShift) != 0 ? windowsKey : windowsKey - 'A' + 'a';
    return key;
  }
  if (windowsKey == kReturnKey) {
    key.valid = true;
    key.virtualKey = (keyFlags & kKeyFlagExtended) != 0 ? VKEY_ENTER : VKEY_RETURN;
    return key;
  }
  for (const KeyRange& range : kKeyRanges) {
    if (windowsKey < range.first || windowsKey > range.last) continue;
    key.valid = true;
    key.virtualKey = range.firstVirtualKey + (windowsKey - range.first);
    return key;
  }
  return key;
}
