/*
 * Implements the wake event on a Win32 event object, where repeated signals before a wait merge
 * into one.
 */
#include "plugins/ambrel/effect/wake_event.h"

#include <windows.h>

// The two FALSE arguments select auto-reset and an unsignalled start.
WakeEvent::WakeEvent() : handle_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WakeEvent::~WakeEvent() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

void WakeEvent::Signal() { SetEvent(handle_); }

void WakeEvent::Wait() { WaitForSingleObject(handle_, INFINITE); }

void RaiseCurrentThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }
