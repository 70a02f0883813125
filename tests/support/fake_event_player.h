#pragma once
// A player for tests of the render core and of the model's engine calls:
// it records what it is asked to do, maps positions to engine times by a
// fixed factor, and moves between the core's lists as a real player would.

#include <cstdint>
#include <vector>

#include "engine/players/event_player.h"

namespace tarvik_test {

class FakeEventPlayer : public EventPlayer {
 public:
  explicit FakeEventPlayer(std::int32_t kind = kSequencePlayer, RenderCore* core = nullptr) noexcept
      : EventPlayer(kind, core) {}

  void ScheduleNext(LockToken&) override { ++schedules; }
  void Stop(LockToken&, std::int64_t time, bool final) override {
    stoppedAt = time;
    stoppedFinally = final;
    state.store(PlayerState::Stopped, std::memory_order_release);
  }
  void Release(LockToken&) override { ++releases; }
  void StopNow(LockToken&) override { ++stopNows; }
  void TruncateOutput(std::int64_t time) override { truncatedAt.push_back(time); }
  std::int64_t ToEngineTime(LockToken&, std::int64_t position) override { return position * timePerPosition; }
  std::int64_t ToOwnPosition(LockToken&, std::int64_t time) override { return time / timePerPosition; }
  void StartChild(LockToken&, EventPlayer*, const Event*, std::int64_t) override {}
  void UpdateEnvelope(std::int64_t) override { ++envelopeUpdates; }

  std::int64_t timePerPosition = 10;
  std::int64_t stoppedAt = -1;
  bool stoppedFinally = false;
  int schedules = 0;
  int releases = 0;
  int stopNows = 0;
  int envelopeUpdates = 0;
  std::vector<std::int64_t> truncatedAt;
};

}  // namespace tarvik_test
