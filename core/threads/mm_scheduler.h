#pragma once
// The multimedia class scheduler's two entry points, resolved once by the
// process services at start-up; both null where the system has none.

#include <cstdint>

struct MmSchedulerEntryPoints {
  // AvSetMmThreadCharacteristicsW(task name, task index) -> handle.
  void* (*setThreadCharacteristics)(const wchar_t* taskName, std::uint32_t* taskIndex) = nullptr;
  // AvRevertMmThreadCharacteristics(handle) -> nonzero on success.
  int (*revertThreadCharacteristics)(void* handle) = nullptr;

  bool Available() const { return setThreadCharacteristics != nullptr && revertThreadCharacteristics != nullptr; }
};

// Keeps both entry points, or neither when either is missing.
void SetMmSchedulerEntryPoints(const MmSchedulerEntryPoints& entryPoints) noexcept;
MmSchedulerEntryPoints CurrentMmSchedulerEntryPoints() noexcept;
