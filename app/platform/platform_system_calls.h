#pragma once
// The system calls through which Platform prepares the process, in one
// table so that tests can watch their order and inject failures.

#include <cstdint>

#include "core/threads/mm_scheduler.h"

struct MultimediaTimerCaps {
  bool known = false;  // false when the system could not answer
  std::uint32_t smallestPeriod = 0;
  std::uint32_t largestPeriod = 0;
};

struct PlatformSystemCalls {
  // Adds "no critical-error and no open-file error boxes" to the error mode.
  void (*suppressErrorBoxes)();
  bool (*initializeOle)();
  void (*uninitializeOle)();
  // The scheduler's entry points as the system offers them (either may be null).
  MmSchedulerEntryPoints (*resolveMmScheduler)();
  MultimediaTimerCaps (*multimediaTimerCaps)();
  void (*beginTimerPeriod)(std::uint32_t milliseconds);
  void (*endTimerPeriod)(std::uint32_t milliseconds);
  // The system colours into palette entries 16 to 23.
  void (*readSystemColors)();
};

// The real calls (on other systems than Windows, calls that do nothing).
const PlatformSystemCalls& SystemPlatformCalls();

// The smallest period the timer offers, at least 1 ms and no more than its
// largest period; 1 ms when the system could not answer.
std::uint32_t ChooseTimerResolution(const MultimediaTimerCaps& caps);
