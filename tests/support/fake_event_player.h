#pragma once
// A player for tests of the render core and of the model's engine calls:
// it records what it is asked to do, maps positions to engine times by a
// fixed factor, and moves between the core's lists as a real player would.

#include <cstdint>
#include <vector>

#include "engine/playback/render/render_core.h"
#include "engine/players/event_player.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"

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
    if (core != nullptr) core->FinishedList().PushBack(this);
  }
  // As a real player does, a released player leaves the due, finished and
  // top-level lists and goes back to its core's pool.
  void Release(LockToken&) override {
    ++releases;
    CountedIntrusiveList<EventPlayer, PlayerScheduleTag>::Unlink(this);
    CountedIntrusiveList<EventPlayer, PlayerTopLevelTag>::Unlink(this);
    if (core != nullptr) core->ReleasePlayer(this);
  }
  // As a real player does, a stopped player leaves the due list.
  void StopNow(LockToken&) override {
    ++stopNows;
    stopOrder.push_back(this);
    CountedIntrusiveList<EventPlayer, PlayerScheduleTag>::Unlink(this);
  }
  void TruncateOutput(std::int64_t time) override { truncatedAt.push_back(time); }
  std::int64_t ToEngineTime(LockToken&, std::int64_t position) override { return position * timePerPosition; }
  std::int64_t ToOwnPosition(LockToken&, std::int64_t time) override { return time / timePerPosition; }
  void StartChild(LockToken&, EventPlayer* parentPlayer, const Event* event, std::int64_t time) override {
    parent = parentPlayer;
    parentEvent = event;
    startTime = time;
    ++starts;
  }
  void StartCurve(LockToken&, EventPlayer* parentPlayer, Track* curveTrack, std::int64_t time) override {
    parent = parentPlayer;
    track.Set(curveTrack);
    startTime = time;
    ++starts;
  }
  // As a real player does, a started top-level player is active, top-level
  // and due.
  void StartTopLevel(LockToken&, DatabaseObject* played, Track* onTrack, std::int64_t position,
                     std::int64_t time) override {
    object.Set(played);
    track.Set(onTrack);
    startPosition = position;
    startTime = time;
    state = PlayerState::Playing;
    ++starts;
    if (core == nullptr) return;
    core->MutableActivePlayers().PushBack(this);
    core->TopLevelPlayers().PushBack(this);
  }
  void RefreshCurve(LockToken&, std::int64_t position) override { refreshedAt.push_back(position); }
  void UpdateEnvelope(std::int64_t) override { ++envelopeUpdates; }

  std::int64_t timePerPosition = 10;
  std::int64_t startPosition = -1;
  std::int64_t stoppedAt = -1;
  bool stoppedFinally = false;
  int schedules = 0;
  int releases = 0;
  int stopNows = 0;
  int envelopeUpdates = 0;
  int starts = 0;
  std::vector<std::int64_t> refreshedAt;
  std::vector<std::int64_t> truncatedAt;
  // Shared by the players of one test: the order of StopNow calls.
  static inline std::vector<const EventPlayer*> stopOrder;
};

}  // namespace tarvik_test
