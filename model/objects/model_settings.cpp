/*
 * Keeps the undo limit and the default sample rate in separate atomics, so threads can read either
 * without a lock; relaxed order is enough because neither value publishes other data.
 */
#include "model/objects/model_settings.h"

#include <atomic>

namespace {
std::atomic<int> undoLevels{kDefaultSeqUndoLevels};
std::atomic<std::int32_t> defaultRate{kFallbackSampleRate};
}  // namespace

int SeqUndoLevels() noexcept { return undoLevels.load(std::memory_order_relaxed); }
void SetSeqUndoLevels(int levels) noexcept { undoLevels.store(levels, std::memory_order_relaxed); }

std::int32_t DefaultSampleRate() noexcept { return defaultRate.load(std::memory_order_relaxed); }
void SetDefaultSampleRate(std::int32_t rate) noexcept {
  if (rate > 0) defaultRate.store(rate, std::memory_order_relaxed);
}
