#pragma once
// The body of the "Saving File" dialog's worker: it writes the job's items
// and then stays until half a second has passed since it began, so that
// the dialog never flashes by. The clock and the wait are the caller's
// (the system's millisecond time and the thread's stoppable wait).

#include <atomic>
#include <cstdint>
#include <functional>

#include "core/files/file_status.h"

class SaveJob;

inline constexpr std::uint32_t kSaveDialogShortestMs = 500;

struct SaveWorkerClock {
  std::function<std::uint32_t()> now;
  std::function<void(std::uint32_t milliseconds)> wait;
};

// stop: the dialog ended; no item is begun after it is set.
FileStatus RunSaveWorker(SaveJob& job, const std::atomic<bool>* stop, const SaveWorkerClock& clock);
