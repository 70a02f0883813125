#include "core/threads/timer_platform.h"

// Window and multimedia timers are Windows services; here they never start.

std::uint64_t TimerPlatform::StartWindowTimer(std::uint32_t) { return 0; }
void TimerPlatform::KillWindowTimer(std::uint64_t) {}

std::uint64_t TimerPlatform::StartMultimediaTimer(Timer&, std::uint32_t, std::uint32_t, bool) { return 0; }
void TimerPlatform::KillMultimediaTimer(std::uint64_t) {}
