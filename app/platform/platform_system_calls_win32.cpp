#include <windows.h>
#include <ole2.h>
#include <mmsystem.h>

#include "app/platform/platform_system_calls.h"
#include "gui/controls/system_colors.h"

namespace {

void SuppressErrorBoxes() {
  const UINT mode = SetErrorMode(0);
  SetErrorMode(mode | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

bool InitializeOle() { return SUCCEEDED(OleInitialize(nullptr)); }
void UninitializeOle() { OleUninitialize(); }

MmSchedulerEntryPoints ResolveMmScheduler() {
  MmSchedulerEntryPoints found;
  HMODULE library = LoadLibraryExW(L"Avrt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return found;
  // The system's own signatures match the portable ones on x64.
  found.setThreadCharacteristics = reinterpret_cast<decltype(found.setThreadCharacteristics)>(
      reinterpret_cast<void*>(GetProcAddress(library, "AvSetMmThreadCharacteristicsW")));
  found.revertThreadCharacteristics = reinterpret_cast<decltype(found.revertThreadCharacteristics)>(
      reinterpret_cast<void*>(GetProcAddress(library, "AvRevertMmThreadCharacteristics")));
  return found;
}

MultimediaTimerCaps QueryTimerCaps() {
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return {};
  return {true, caps.wPeriodMin, caps.wPeriodMax};
}

void BeginTimerPeriod(std::uint32_t milliseconds) { timeBeginPeriod(milliseconds); }
void EndTimerPeriod(std::uint32_t milliseconds) { timeEndPeriod(milliseconds); }

constexpr PlatformSystemCalls kWindowsCalls = {
    SuppressErrorBoxes, InitializeOle,    UninitializeOle, ResolveMmScheduler,
    QueryTimerCaps,     BeginTimerPeriod, EndTimerPeriod,  ReadSystemColors,
};

}  // namespace

const PlatformSystemCalls& SystemPlatformCalls() { return kWindowsCalls; }
