#include "gui/windows/key_flags.h"

#include "gui/widgets/widget_event.h"

namespace {

// Keystroke bits of a key message.
constexpr unsigned kExtendedKey = 0x100;
constexpr unsigned kAltDown = 0x2000;
constexpr unsigned kWasDown = 0x4000;
constexpr unsigned kReleasing = 0x8000;

// Virtual keys.
constexpr int kVkClear = 0x0C, kVkReturn = 0x0D, kVkPageUp = 0x21, kVkDown = 0x28, kVkInsert = 0x2D,
              kVkDelete = 0x2E, kVkNumpad0 = 0x60, kVkDivide = 0x6F;

bool IsKeypadKey(int key, bool extended) {
  if (key >= kVkNumpad0 && key <= kVkDivide) return true;  // digits and the operator keys
  if (key == kVkReturn) return extended;
  const bool navigation = key == kVkClear || (key >= kVkPageUp && key <= kVkDown) || key == kVkInsert ||
                          key == kVkDelete;
  return navigation && !extended;  // the keypad's own copies come without the extended bit
}

}  // namespace

int MakeKeyFlags(int virtualKey, unsigned keystrokeFlags, bool shiftDown, bool ctrlDown) {
  int flags = 0;
  if ((keystrokeFlags & kReleasing) != 0)
    flags |= kKeyReleased;
  else if ((keystrokeFlags & kWasDown) != 0)
    flags |= kKeyRepeat;
  if ((keystrokeFlags & kAltDown) != 0) flags |= kKeyAlt;
  if (shiftDown) flags |= kKeyShift;
  if (ctrlDown) flags |= kKeyCtrl;
  if (IsKeypadKey(virtualKey, (keystrokeFlags & kExtendedKey) != 0)) flags |= kKeyKeypad;
  return flags;
}
