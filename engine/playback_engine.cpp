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
