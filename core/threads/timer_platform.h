#pragma once
// The system's window and multimedia timers, behind one seam: the Windows
// unit drives them, other systems have neither (their starts return 0).

#include <cstdint>

#include "core/threads/timer.h"

struct TimerPlatform {
  // Thread timers without a window, ticking through the GUI thread's message
  // dispatch. Return the timer id, or 0.
  static std::uint64_t StartWindowTimer(std::uint32_t periodMs);
  static void KillWindowTimer(std::uint64_t id);

  static std::uint64_t StartMultimediaTimer(Timer& timer, std::uint32_t delayMs, std::uint32_t resolutionMs,
                                            bool periodic);
  static void KillMultimediaTimer(std::uint64_t id);

  // Entry points for the system's callbacks.
  static void OnWindowTimer(std::uint64_t id) { Timer::HandleWindowTimer(id); }
  static void OnMultimediaTimer(Timer& timer, std::uint64_t id) { timer.HandleMultimediaTick(id); }
};
