/*
 * Maps a key and its flags to a command, to hiding the window or to nothing, by tests whose order
 * matters.
 */
#include "pages/windows/plugin_editor_keys.h"

namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kRepeat = 8, kKeypad = 0x10, kRelease = 0x20;
constexpr int kModifiers = kShift | kCtrl | kAlt;
constexpr int kReturnKey = 0x0D, kSpaceKey = 0x20, kEKey = 0x45, kQKey = 0x51, kWKey = 0x57, kNumpad0 = 0x60;

constexpr int kPlayTarget = 33440;
constexpr int kPlayObject = 33441;
constexpr int kStop = 33442;
constexpr int kStartStop = 33443;
constexpr int kRewind = 33444;
constexpr int kForward = 33445;
constexpr int kPreviousMarker = 33446;
constexpr int kNextMarker = 33447;
constexpr int kCursorAtSelectionStart = 33340;
constexpr int kCursorAtSelectionEnd = 33341;

}  // namespace

PluginEditorKey PluginEditorKeyFor(int key, int flags) {
  const int modifiers = flags & kModifiers;
  // Winding keeps going while the key is held.
  if ((flags & kRelease) == 0 && (key == kQKey || key == kWKey)) {
    // Repeats are accepted here: Shift+W held gives flags 1 + 8 = 9, modifiers 1 and so
    // kNextMarker. Ctrl+Q falls through, and its repeats end at the next test.
    if (modifiers == 0) return {key == kQKey ? kRewind : kForward};
    if (modifiers == kShift) return {key == kQKey ? kPreviousMarker : kNextMarker};
  }
  if ((flags & (kRelease | kRepeat)) != 0) return {};
  // Return counts only with the keypad flag; the main Return key yields nothing.
  if (key == kReturnKey && (flags & kKeypad) != 0) return {kStartStop};
  // All three modifiers together choose kPlayTarget; any other combination, or none, chooses
  // kPlayObject.
  if (key == kSpaceKey) return {modifiers == kModifiers ? kPlayTarget : kPlayObject};
  if (key == kEKey && modifiers == 0) return {0, true};
  if (key == kQKey && modifiers == kCtrl) return {kCursorAtSelectionStart};
  if (key == kWKey && modifiers == kCtrl) return {kCursorAtSelectionEnd};
  if (key == kNumpad0) return {kStop};
  return {};
}
