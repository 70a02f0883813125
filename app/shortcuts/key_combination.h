#pragma once
// A key combination: a virtual-key code with its modifier bits, and the name
// menus show for it (modifiers always as Ctrl+Shift+Alt+, in that order).

#include <cstdint>
#include <string>

struct KeyCombination {
  static constexpr std::uint32_t kShift = 1;
  static constexpr std::uint32_t kCtrl = 2;
  static constexpr std::uint32_t kAlt = 4;
  static constexpr std::uint32_t kNumPad = 16;

  // Windows virtual-key code (letters and digits are their upper-case
  // characters); only the low 16 bits count.
  std::int32_t keyCode = 0;
  std::uint32_t modifiers = 0;

  // "Ctrl+Shift+Alt+" as far as set, then the key's name: a keypad name with
  // kNumPad, else a named key, else the code itself as one character. A
  // keypad code without a keypad name adds nothing.
  std::wstring GetName() const;

  bool operator==(const KeyCombination&) const = default;
};
