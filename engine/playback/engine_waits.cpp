/*
 * Ends an engine pass with one long idle wait, or with short waits while playing so that an edit
 * is noticed within about 50 ms.
 */
#include "engine/playback/engine_waits.h"

void WaitWhileIdle(EngineWaiter& waiter) { waiter.Wait(EngineWaiter::kIdleWaitMs); }

void WaitWhilePlaying(EngineWaiter& waiter, std::atomic<std::uint8_t>& contentEdited) {
  for (int round = 0; round < EngineWaiter::kPlayingWaitRounds; ++round) {
    if (waiter.Wait(EngineWaiter::kPlayingWaitMs) != EngineWaiter::Woken::TimedOut) break;
    if (contentEdited.load(std::memory_order_relaxed) != 0) break;
  }
  contentEdited.store(0, std::memory_order_relaxed);
}
