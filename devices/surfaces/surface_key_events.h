#pragma once
// The system keyboard events a surface's function buttons stand for, sent
// to whatever window has the focus. A table of two functions, so that tests
// can record the keys instead.

#include <cstdint>

namespace surface_key {
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint8_t kShift = 0x10;
constexpr std::uint8_t kControl = 0x11;
constexpr std::uint8_t kMenu = 0x12;  // Alt
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kLeft = 0x25;
constexpr std::uint8_t kUp = 0x26;
constexpr std::uint8_t kRight = 0x27;
constexpr std::uint8_t kDown = 0x28;
constexpr std::uint8_t kY = 0x59;
constexpr std::uint8_t kZ = 0x5A;
constexpr std::uint8_t kApps = 0x5D;
constexpr std::uint8_t kF1 = 0x70;
}  // namespace surface_key

struct SurfaceKeyEvents {
  void (*keyDown)(std::uint8_t virtualKey);
  void (*keyUp)(std::uint8_t virtualKey);
};

// The table in use: the system's key events, unless a test replaced it.
SurfaceKeyEvents& TheSurfaceKeyEvents() noexcept;
// The system's own (nothing in the host tree).
SurfaceKeyEvents SystemSurfaceKeyEvents() noexcept;
