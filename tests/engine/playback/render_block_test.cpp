// The block render loop and the live edits: due actions in time order up
// to the horizon, the stop flag, sound feeding and its load meter, and the
// players following edits, mutes and removed devices.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/playback/render/render_core.h"
#include "engine/playback/render/stream_load_meter.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"
#include "tests/engine/playback/test_clock.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/fake_event_player.h"

using namespace tarvik_test;

namespace {

// A player with a script of due times: each ScheduleNext takes the next one
// and re-places the player in the due list by time (after equal times), as
// the players do; an empty script takes it out.
class ScriptedPlayer : public FakeEventPlayer {
 public:
  ScriptedPlayer(RenderCore& core, std::deque<std::int64_t> times, DueAction action = DueAction::Event)
      : FakeEventPlayer(kSequencePlayer, &core), script(std::move(times)) {
    dueAction = action;
    state = PlayerState::Playing;
  }
  void ScheduleNext(LockToken& token) override {
    FakeEventPlayer::ScheduleNext(token);
    PlayerCore::ScheduleList& due = core->DueList();
    PlayerCore::ScheduleList::Unlink(this);
    if (script.empty()) return;
    dueTime = script.front();
    script.pop_front();
    EventPlayer* before = due.First();
    while (before != nullptr && before->dueTime <= dueTime) before = due.Next(before);
    due.Insert(this, before);
  }
  std::deque<std::int64_t> script;
};

// A core that records the due actions it performs and the players it feeds.
class RecordingCore : public RenderCore {
 public:
  RecordingCore() : RenderCore(&TestClock) {}
  struct Performed {
    const EventPlayer* player;
    std::int64_t time;
  };
  void PerformPlayerAction(LockToken&, EventPlayer& player, DueAction) override {
    performed.push_back({&player, CurrentTime()});
    if (stopAfter != 0 && performed.size() == stopAfter) stopFlag.store(1);
  }
  void FeedSoundPlayer(LockToken&, EventPlayer& player, std::int64_t now) override {
    fed.push_back(&player);
    player.fedUntil = now;
  }
  void RestartClick() override { ++clickRestarts; }
  void UseMetronome(DatabaseObject* object) { metronomeObject_.Set(object); }

  std::vector<Performed> performed;
  std::vector<const EventPlayer*> fed;
  std::atomic<std::uint8_t> stopFlag{0};
  std::size_t stopAfter = 0;
  int clickRestarts = 0;
};

class RenderBlockTest : public ArrangementTest {
 protected:
  RenderBlockTest() { gClockMs = 5000; }
  ~RenderBlockTest() override {
    for (EventPlayer* p : owned) {
      PlayerCore::ScheduleList::Unlink(p);
      PlayerCore::TopLevelList::Unlink(p);
      PlayerCore::PoolList::Unlink(p);
      delete p;
    }
  }
  // Starts a scripted player at its first due time.
  ScriptedPlayer* Due(std::deque<std::int64_t> times, DueAction action = DueAction::Event) {
    auto* p = new ScriptedPlayer(core, std::move(times), action);
    owned.push_back(p);
    p->ScheduleNext(token);
    p->schedules = 0;
    return p;
  }
  template <class T = FakeEventPlayer, class... Args>
  T* Player(Args&&... args) {
    T* p = new T(std::forward<Args>(args)...);
    owned.push_back(p);
    return p;
  }

  RecordingCore core;
  std::vector<EventPlayer*> owned;
};

TEST_F(RenderBlockTest, DueActionsRunInTimeOrderUpToTheHorizon) {
  ScriptedPlayer* a = Due({100, 300, 500});
  ScriptedPlayer* b = Due({100, 200, 600});  // due at 100 too, placed after a
  core.RenderBlock(token, 500, &core.stopFlag);
  std::vector<std::pair<const EventPlayer*, std::int64_t>> order;
  for (const auto& p : core.performed) order.emplace_back(p.player, p.time);
  EXPECT_EQ(order, (std::vector<std::pair<const EventPlayer*, std::int64_t>>{
                       {a, 100}, {b, 100}, {b, 200}, {a, 300}, {a, 500}}));
  EXPECT_EQ(a->lastTime, 500);
  EXPECT_EQ(b->dueTime, 600);  // waits for the next block
  EXPECT_EQ(core.DueList().First(), b);
}

TEST_F(RenderBlockTest, EndingActionsReplaceThemselvesAndTheStopFlagEndsTheLoop) {
  ScriptedPlayer* ending = Due({100}, DueAction::End);
  ScriptedPlayer* other = Due({150, 160, 170, 180});
  core.stopAfter = 3;
  core.RenderBlock(token, 1000, &core.stopFlag);
  ASSERT_EQ(core.performed.size(), 3u);  // the flag is read after the third
  EXPECT_EQ(other->schedules, 3);
  // End stops the player at its due time, keeping what it sent; the stop
  // re-places it.
  EXPECT_EQ(ending->stoppedAt, 100);
  EXPECT_FALSE(ending->stoppedFinally);
  EXPECT_EQ(ending->schedules, 0);
  EXPECT_EQ(ending->lastTime, 0);
  EXPECT_EQ(core.FinishedList().First(), ending);
  // Set before the block: nothing is performed, nothing is fed.
  core.performed.clear();
  auto* sound = Player(EventPlayer::kSoundPlayer, &core);
  sound->feeding = true;
  core.MutableActivePlayers().PushBack(sound);
  core.RenderBlock(token, 1000, &core.stopFlag);
  EXPECT_TRUE(core.performed.empty());
  EXPECT_TRUE(core.fed.empty());
}

TEST_F(RenderBlockTest, AHorizonBeforeTheFirstDueTimeStillFeedsTheSoundPlayers) {
  Due({900});
  auto* feeding = Player(EventPlayer::kSoundPlayer, &core);
  auto* fedAhead = Player(EventPlayer::kSoundPlayer, &core);
  auto* notFeeding = Player(EventPlayer::kSoundPlayer, &core);
  auto* notSound = Player(EventPlayer::kSequencePlayer, &core);
  feeding->feeding = fedAhead->feeding = notSound->feeding = true;
  fedAhead->fedUntil = EventPlayer::kNever - 1;
  for (EventPlayer* p : std::initializer_list<EventPlayer*>{feeding, fedAhead, notFeeding, notSound})
    core.MutableActivePlayers().PushBack(p);
  core.RenderBlock(token, 800, nullptr);
  EXPECT_TRUE(core.performed.empty());
  EXPECT_EQ(core.fed, (std::vector<const EventPlayer*>{feeding}));
  EXPECT_EQ(feeding->fedUntil, 5000000);  // fed up to the core's time
}

TEST(StreamLoadMeterTest, TheHeldLoadDecaysBetweenOneAndThreeSeconds) {
  StreamLoadMeter meter;
  meter.Add(0, 0);
  meter.Add(1000, 1250);  // 1000 ms of 1250 spent feeding
  EXPECT_FLOAT_EQ(meter.Read(1250), 0.8f);
  EXPECT_FLOAT_EQ(meter.Read(2250), 0.8f);
  EXPECT_FLOAT_EQ(meter.Read(3250), 0.4f);
  EXPECT_FLOAT_EQ(meter.Read(4250), 0.0f);
  // A lower load than the decayed peak leaves the peak; a higher one
  // replaces it.
  meter.Add(100, 3250);
  EXPECT_FLOAT_EQ(meter.Read(3250), 0.4f);
  // Once the peak has decayed, whatever is measured replaces it; elapsed
  // time counts from the peak.
  meter.Add(1100, 4350);
  EXPECT_FLOAT_EQ(meter.Read(4350), 1100.0f / 3100.0f);
  StreamLoadMeter busy;
  busy.Add(0, 0);
  busy.Add(3000, 1500);
  EXPECT_FLOAT_EQ(busy.Read(1500), 1.0f);  // at most 1
}

TEST_F(RenderBlockTest, StopPlayerTreeStopsTheChildrenFirst) {
  ScriptedPlayer* root = Due({100});
  ScriptedPlayer* a = Due({110});
  ScriptedPlayer* b = Due({120});
  ScriptedPlayer* c = Due({130});
  ScriptedPlayer* unrelated = Due({140});
  a->parent = root;
  b->parent = root;
  c->parent = a;
  FakeEventPlayer::stopOrder.clear();
  core.StopPlayerTree(token, root);
  EXPECT_EQ(FakeEventPlayer::stopOrder, (std::vector<const EventPlayer*>{c, a, b, root}));
  EXPECT_EQ(core.DueList().First(), unrelated);
}

TEST_F(RenderBlockTest, MutesAndRemovedDevicesReachThePlayers) {
  Track* track = Add(0);
  auto* sound = Player(EventPlayer::kSoundPlayer, &core);
  auto* curve = Player(EventPlayer::kCurvePlayer, &core);
  for (FakeEventPlayer* p : {sound, curve}) {
    p->track.Set(track);
    core.MutableActivePlayers().PushBack(p);
  }
  track->silent = true;
  core.RefreshTrackStates(token);
  EXPECT_TRUE(sound->muted);
  EXPECT_EQ(sound->truncatedAt, (std::vector<std::int64_t>{0}));
  EXPECT_FALSE(curve->muted);  // curve players follow their own edits
  track->silent = false;
  core.RefreshTrackStates(token);
  EXPECT_FALSE(sound->muted);
  EXPECT_EQ(sound->truncatedAt.size(), 1u);  // unmuting withdraws nothing

  StreamBuffer* device = reinterpret_cast<StreamBuffer*>(0x1000);
  NoteOffRecord pending, sent, elsewhere;
  pending.deviceNode = sent.deviceNode = device;
  elsewhere.deviceNode = reinterpret_cast<StreamBuffer*>(0x2000);
  sound->pendingNoteOffs.PushBack(&pending);
  sound->sentNoteOffs.PushBack(&sent);
  sound->sentNoteOffs.PushBack(&elsewhere);
  core.ForgetDevice(token, device);
  EXPECT_EQ(pending.deviceNode, nullptr);
  EXPECT_EQ(sent.deviceNode, nullptr);
  EXPECT_NE(elsewhere.deviceNode, nullptr);
  sound->pendingNoteOffs.UnlinkAll();
  sound->sentNoteOffs.UnlinkAll();
}

TEST_F(RenderBlockTest, StopAllPlayersStopsFinallyAndRestartsTheClick) {
  Sequence metronome(token);
  core.UseMetronome(&metronome);
  auto* top = Player(EventPlayer::kArrangementPlayer, &core);
  top->object.Set(&metronome);
  auto* child = Player(EventPlayer::kSoundPlayer, &core);
  core.TopLevelPlayers().PushBack(top);
  core.MutableActivePlayers().PushBack(top);
  core.MutableActivePlayers().PushBack(child);
  core.StopAllPlayers(token);
  for (FakeEventPlayer* p : {top, child}) {
    EXPECT_EQ(p->stoppedAt, 5000000);
    EXPECT_TRUE(p->stoppedFinally);
    EXPECT_GE(p->releases, 1);
  }
  EXPECT_EQ(core.clickRestarts, 1);
  EXPECT_TRUE(core.TopLevelPlayers().IsEmpty());
  EXPECT_EQ(core.ActivePlayers().Count(), 0u);
  core.UseMetronome(nullptr);
}

}  // namespace

namespace {

TEST_F(RenderBlockTest, DueNoteOffsGoOutAndMoveToTheSentRecords) {
  class NoteOffCore : public RecordingCore {
   public:
    void SendPendingNoteOff(LockToken&, EventPlayer&, NoteOffRecord& record) override {
      sentTimes.push_back(record.noteOffTime);
    }
    std::vector<std::int64_t> sentTimes;
  };
  NoteOffCore noteCore;
  ScriptedPlayer player(noteCore, {}, DueAction::NoteOff);
  NoteOffRecord first, second, later;
  first.noteOffPosition = 10;
  first.noteOffTime = 7;  // the timing offset until due
  second.noteOffPosition = 20;
  later.noteOffPosition = 21;
  for (NoteOffRecord* r : {&first, &second, &later}) player.pendingNoteOffs.PushBack(r);
  player.duePosition = 20;
  player.dueTime = 1000;
  noteCore.DueList().PushBack(&player);
  noteCore.RenderBlock(token, 1000, nullptr);
  EXPECT_EQ(noteCore.sentTimes, (std::vector<std::int64_t>{1007, 1000}));
  EXPECT_EQ(player.pendingNoteOffs.First(), &later);
  EXPECT_EQ(player.sentNoteOffs.First(), &first);
  EXPECT_EQ(player.sentNoteOffs.Last(), &second);
  EXPECT_EQ(player.schedules, 1);
  player.pendingNoteOffs.UnlinkAll();
  player.sentNoteOffs.UnlinkAll();
}

class FactoryOfFakes : public EventPlayerFactory {
 public:
  EventPlayer* NewPlayer(std::int32_t kind, RenderCore& core) override {
    made.push_back(new FakeEventPlayer(kind, &core));
    return made.back();
  }
  std::vector<FakeEventPlayer*> made;
};

class FollowEditsTest : public RenderBlockTest {
 protected:
  FollowEditsTest() {
    core.SetPlayerFactory(&factory);
    top = Player(EventPlayer::kArrangementPlayer, &core);
    top->object.Set(arrangement);
    top->state = PlayerState::Playing;
    top->objectChangeCount = arrangement->GetChangeCounter();
    top->timePerPosition = 1000;
    core.TopLevelPlayers().PushBack(top);
    core.MutableActivePlayers().PushBack(top);
  }
  ~FollowEditsTest() override {
    LockToken none;
    core.StopAllPlayers(none);
    for (FakeEventPlayer* p : factory.made) {
      PlayerCore::PoolList::Unlink(p);
      delete p;
    }
  }
  FactoryOfFakes factory;
  FakeEventPlayer* top = nullptr;
};

TEST_F(FollowEditsTest, AnEditedArrangementIsFollowedFromItsLastPositionWithNewPlayersUnderTheCursor) {
  Sequence source(token);
  Track* track = Add(0);
  auto* seq = CreateEventOf<SourceEvent>();
  seq->Set(0, 100000, 0, 1.0, &source, track);
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(seq, nullptr);
    scope.Commit();
  }
  top->lastPosition = 10;
  top->duePosition = 50;
  top->startTime = 0;
  core.FollowEdits(token);
  // Now is 5,000,000 µs: position 5000 of the top player's mapping.
  EXPECT_EQ(top->lastPosition, 5000);
  EXPECT_EQ(top->eventCursor, nullptr);  // nothing after position 5000
  EXPECT_EQ(top->objectChangeCount, arrangement->GetChangeCounter());
  EXPECT_EQ(top->schedules, 1);
  // The sequence event lasts at the due position and had no player.
  ASSERT_EQ(factory.made.size(), 1u);
  EXPECT_EQ(factory.made[0]->kind, EventPlayer::kSequencePlayer);
  EXPECT_EQ(factory.made[0]->parent, top);
  EXPECT_EQ(factory.made[0]->parentEvent, seq);
  EXPECT_EQ(factory.made[0]->startTime, 5000000);
  // Unchanged since: only rescheduled, nothing started twice.
  factory.made[0]->state = PlayerState::Playing;
  core.MutableActivePlayers().PushBack(factory.made[0]);
  core.FollowEdits(token);
  EXPECT_EQ(top->schedules, 2);
  EXPECT_EQ(factory.made.size(), 1u);
}

TEST_F(FollowEditsTest, CurvePlayersFollowTheTracksParameters) {
  Track* losing = Add(0);
  Track* gaining = Add(0);
  auto* orphan = Player(EventPlayer::kCurvePlayer, &core);
  orphan->parent = top;
  orphan->track.Set(losing);
  orphan->state = PlayerState::Playing;
  core.MutableActivePlayers().PushBack(orphan);
  gaining->SetParameter(token, MakeObject<Parameter>());
  top->objectChangeCount = arrangement->GetChangeCounter();
  core.FollowEdits(token);
  EXPECT_TRUE(orphan->stoppedFinally);  // its track has no parameter
  EXPECT_GE(orphan->releases, 1);
  // The track that got one gets a curve player: the released one, from
  // its pool.
  EXPECT_TRUE(factory.made.empty());
  EXPECT_EQ(orphan->starts, 1);
  EXPECT_EQ(orphan->track.Get(), static_cast<RefTarget*>(gaining));
  EXPECT_EQ(orphan->startTime, 5000000);
}

TEST_F(FollowEditsTest, APlayerWhoseObjectIsGoneIsStoppedAndReleased) {
  auto* gone = Player(EventPlayer::kSoundPlayer, &core);
  core.TopLevelPlayers().PushBack(gone);
  core.MutableActivePlayers().PushBack(gone);
  core.FollowEdits(token);
  EXPECT_TRUE(gone->stoppedFinally);
  EXPECT_EQ(gone->releases, 1);
  EXPECT_EQ(top->releases, 0);
}

TEST_F(FollowEditsTest, StartTimes) {
  Track* track = Add(0);
  // Arrangements, and objects played without a track, start 200 ms from now.
  EXPECT_EQ(core.StartTime(token, arrangement, nullptr, true), 5200000);
  Sequence sound(token);
  EXPECT_EQ(core.StartTime(token, &sound, nullptr, true), 5200000);
  EXPECT_EQ(core.StartTime(token, &sound, track, false), 5200000);
  // Bar-synced through a track of the playing arrangement: the next bar
  // line of the playing player's timeline.
  top->origin = 0;
  top->stopTime = EventPlayer::kNever;
  const std::int64_t bar =
      SnapToGridCeil(arrangement, arrangement->FromMicroseconds(token, 5200000), grid_code::kBar);
  EXPECT_EQ(core.StartTime(token, &sound, track, true), arrangement->ToMicroseconds(token, bar));
  EXPECT_GT(arrangement->ToMicroseconds(token, bar), 5200000);
}

}  // namespace
