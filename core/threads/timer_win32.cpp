/*
 * Starts and kills the system timers behind Timer and routes their callbacks to its tick steps.
 * Window ticks arrive through the message loop of the thread that called SetTimer, multimedia
 * ticks on a system timer thread.
 */
#include <windows.h>
#include <mmsystem.h>

#include "core/threads/timer_platform.h"

namespace {

// One procedure serves every window timer.
void CALLBACK WindowTimerProc(HWND window, UINT message, UINT_PTR id, DWORD) {
  if (window != nullptr || message != WM_TIMER) return;
  TimerPlatform::OnWindowTimer(static_cast<std::uint64_t>(id));
}

void CALLBACK MultimediaTimerProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  // The id is taken from the callback, since the first tick can run before Timer::Start has stored
  // what timeSetEvent returned.
  TimerPlatform::OnMultimediaTimer(*reinterpret_cast<Timer*>(user), id);
}

}  // namespace

std::uint64_t TimerPlatform::StartWindowTimer(std::uint32_t periodMs) {
  // Without a window the system picks the id itself, and HandleWindowTimer later finds the timer
  // by it.
  return static_cast<std::uint64_t>(SetTimer(nullptr, 0, periodMs, &WindowTimerProc));
}

void TimerPlatform::KillWindowTimer(std::uint64_t id) {
  if (id != 0) KillTimer(nullptr, static_cast<UINT_PTR>(id));
}

std::uint64_t TimerPlatform::StartMultimediaTimer(Timer& timer, std::uint32_t delayMs, std::uint32_t resolutionMs,
                                                  bool periodic) {
  // The program runs on Windows 7 or later, where kills are synchronous.
  const UINT kind = (periodic ? TIME_PERIODIC : TIME_ONESHOT) | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS;
  return timeSetEvent(delayMs, resolutionMs, &MultimediaTimerProc, reinterpret_cast<DWORD_PTR>(&timer), kind);
}

void TimerPlatform::KillMultimediaTimer(std::uint64_t id) {
  if (id != 0) timeKillEvent(static_cast<UINT>(id));
}
