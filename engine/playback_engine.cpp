/*
 * Passes work to the engine thread: each post changes the shared state under the command lock and
 * sets the wake event once the lock is released, and the taker empties the queue under that same
 * lock.
 */
#include "engine/playback_engine.h"

namespace {
std::atomic<PlaybackEngine*> instance{nullptr};
}

PlaybackEngine* PlaybackEngine::Instance() noexcept { return instance.load(std::memory_order_acquire); }
void PlaybackEngine::SetInstance(PlaybackEngine* engine) noexcept { instance.store(engine, std::memory_order_release); }

void PlaybackEngine::PostMixerUpdate() {
  {
    std::lock_guard<std::mutex> hold(commandLock);
    mixerUpdatePending.store(true, std::memory_order_release);
  }
  wake.Set();
}

void PlaybackEngine::PostParameterValue(const Track* device, const DatabaseObject* parameter, std::uint32_t value) {
  {
    std::lock_guard<std::mutex> hold(commandLock);
    parameterCommands_.push_back({device, parameter, value});
  }
  wake.Set();
}

std::vector<ParameterCommand> PlaybackEngine::TakeParameterCommands() {
  std::vector<ParameterCommand> taken;
  std::lock_guard<std::mutex> hold(commandLock);
  // Swapping with an empty vector hands out each command once; later posts wait for the next call.
  taken.swap(parameterCommands_);
  return taken;
}
