/*
 * Runs the job and pads a short run to the minimum: 120 ms of saving waits 380 more, 500 or longer
 * waits none.
 */
#include "dialogs/app/save_worker.h"

#include "app/saving/save_job.h"

FileStatus RunSaveWorker(SaveJob& job, const std::atomic<bool>* stop, const SaveWorkerClock& clock) {
  const std::uint32_t start = clock.now();
  const FileStatus status = job.WriteItems(stop);
  // Unsigned: right across the clock's wrap-around.
  const std::uint32_t elapsed = clock.now() - start;
  if (elapsed < kSaveDialogShortestMs && clock.wait) clock.wait(kSaveDialogShortestMs - elapsed);
  return status;
}
