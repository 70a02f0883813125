#pragma once
// The shell's drop effects (copy 1, move 2, link 4) and the program's own
// coding of drag answers (move 1, copy 2, link 4; anything else refuses).

#include <cstdint>

inline constexpr std::uint32_t kShellDropNone = 0;
inline constexpr std::uint32_t kShellDropCopy = 1;
inline constexpr std::uint32_t kShellDropMove = 2;
inline constexpr std::uint32_t kShellDropLink = 4;

// The effects a shell source allows, in the program's coding.
constexpr std::int32_t DragEffectsFromShell(std::uint32_t shell) {
  return ((shell & kShellDropMove) != 0 ? 1 : 0) | ((shell & kShellDropCopy) != 0 ? 2 : 0) |
         ((shell & kShellDropLink) != 0 ? 4 : 0);
}

// The shell effect that shows a drag's last answer.
constexpr std::uint32_t ShellEffectOfAnswer(std::int32_t answer) {
  switch (answer) {
    case 1: return kShellDropMove;
    case 2: return kShellDropCopy;
    case 4: return kShellDropLink;
    default: return kShellDropNone;
  }
}
