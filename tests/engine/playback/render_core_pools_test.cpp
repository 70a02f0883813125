// The render core's stocks and player pools: what construction fills, how
// far each idle pass moves them, which ring nodes are reused, and how
// finished players and spent records come back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/playback/render/render_core.h"
#include "engine/streams/locked_ring_buffer.h"
#include "tests/support/fake_event_player.h"

using namespace tarvik_test;

namespace {

// Exercises the core's stocks and pools without opening any audio. The counting factory makes fake
// players, and its count tells a reused player from a new one. Records and players move between
// the core's free stocks, its active and finished lists and the lists inside a player; idle passes
// and ReleaseFinished do the upkeep. What sits in a pool is deleted by the core, so a test hands
// back whatever it took or made before it ends.
class CountingFactory : public EventPlayerFactory {
 public:
  EventPlayer* NewPlayer(std::int32_t kind, RenderCore& core) override {
    ++made;
    return new FakeEventPlayer(kind, &core);
  }
  int made = 0;
};

class RenderCorePoolsTest : public ::testing::Test {
 protected:
  RenderCorePoolsTest() { core.SetPlayerFactory(&factory); }
  ~RenderCorePoolsTest() override {
    // Players out of the pools are the test's; the core deletes pooled ones.
    LockToken token;
    core.StopAllPlayers(token);
  }
  // The core is given the factory's address, so the factory is declared first and outlives it.
  CountingFactory factory;
  RenderCore core;
};

TEST_F(RenderCorePoolsTest, PrefillAndIdlePassesKeepEveryStockBetweenItsBounds) {
  core.PrefillPools();
  // Note-offs start at their lower bound, the same 20 that the case starting from 5 rises to.
  EXPECT_EQ(core.FreeNoteOffs().Count(), 20u);
  EXPECT_EQ(core.FreeControllers().Count(), 50u);
  EXPECT_EQ(core.NotePool().Count(), 20u);
  EXPECT_EQ(core.ControllerPool().Count(), 20u);
  EXPECT_EQ(core.SysExPool().Count(), 20u);

  struct Case {
    const char* what;
    std::size_t start;
    int passes;
    std::size_t expected;
  };
  // The passes are the distance to the nearer bound: 60 - 50 = 10 down, 20 - 5 = 15 up. A count of
  // 35 lies between the bounds, and even 30 passes must not move it.
  const Case noteOffs[] = {{"60 fall to 50", 60, 10, 50}, {"5 rise to 20", 5, 15, 20}, {"35 stay", 35, 30, 35}};
  for (const Case& c : noteOffs) {
    RenderCore fresh;
    fresh.FreeNoteOffs().FillTo(c.start);
    for (int i = 0; i < c.passes; ++i) fresh.IdleTopUp();
    EXPECT_EQ(fresh.FreeNoteOffs().Count(), c.expected) << c.what;
    // One pass moves one record: the last pass made the last step.
    if (c.start != c.expected) {
      // A second core runs one pass fewer, so 60 has come down only to 51. Without this check, a
      // pass that moved several records at once would go unnoticed.
      RenderCore shortOfOne;
      shortOfOne.FreeNoteOffs().FillTo(c.start);
      for (int i = 0; i + 1 < c.passes; ++i) shortOfOne.IdleTopUp();
      EXPECT_NE(shortOfOne.FreeNoteOffs().Count(), c.expected) << c.what;
    }
  }
  // Both stocks start three above their upper bound. Three passes bring them down and the other
  // two must leave them there. Each pass serves all the stocks, not just the first that is out of
  // bounds.
  RenderCore controllers;
  controllers.FreeControllers().FillTo(203);
  controllers.NotePool().FillTo(53);
  for (int i = 0; i < 5; ++i) controllers.IdleTopUp();
  EXPECT_EQ(controllers.FreeControllers().Count(), 200u);
  EXPECT_EQ(controllers.NotePool().Count(), 50u);
  EXPECT_EQ(controllers.SysExPool().Count(), 5u);  // from empty, one a pass
}

TEST_F(RenderCorePoolsTest, RetiredRingsAreReusedByShapeAndKeptToTwenty) {
  const std::int32_t rate = 1000;
  // Plain pointers, kept to recognise a ring after the core has taken ownership. The idle pass
  // drops one of the 21, so only the newest is used afterwards.
  std::vector<LockedRingBuffer*> retired;
  for (int i = 0; i < 21; ++i) {
    auto ring = std::make_unique<LockedRingBuffer>(kFloat32, kLayoutStereo, 2 * rate);
    retired.push_back(ring.get());
    core.RetireRingNode(std::move(ring));
  }
  core.IdleTopUp();
  EXPECT_EQ(core.RetiredRingCount(), 20u);

  // The newest match comes back with unity gain and a centred pan.
  retired.back()->SetBaseVolume(0.25f);
  std::unique_ptr<LockedRingBuffer> reused = core.AcquireRingNode(kLayoutStereo, kFloat32, 2 * rate);
  // The same address proves reuse, and the ring leaves the stock when it is handed out: 20 become
  // 19.
  EXPECT_EQ(reused.get(), retired.back());
  EXPECT_EQ(core.RetiredRingCount(), 19u);
  // Another shape, format or capacity gets a new ring with its message queue.
  struct Case {
    ChannelLayout layout;
    std::int32_t format;
    std::int32_t capacity;
  };
  // Each case differs from the retired rings in one property only, so matching the other two is
  // not enough. The last asks for 4000 frames where the stock has 2000. The count stays at 19, as
  // nothing is taken from the stock.
  for (const Case& c : {Case{kLayoutMono, kFloat32, 2 * rate}, Case{kLayoutStereo, kFloat64, 2 * rate},
                        Case{kLayoutStereo, kFloat32, 4 * rate}}) {
    std::unique_ptr<LockedRingBuffer> fresh = core.AcquireRingNode(c.layout, c.format, c.capacity);
    EXPECT_EQ(fresh->CapacityFrames(), c.capacity);
    EXPECT_NE(fresh->Queue(), nullptr);
    EXPECT_EQ(core.RetiredRingCount(), 19u);
  }
}

TEST_F(RenderCorePoolsTest, PlayersComeFromTheirKindsPool) {
  // Kinds without a pool give null and never reach the factory, whose count is still 1 at the end
  // of the test.
  EXPECT_EQ(core.CreatePlayer(4), nullptr);
  EXPECT_EQ(core.CreatePlayer(-1), nullptr);
  // This player is on the stack. If it got into a pool, the core would later delete it, so the
  // release has to ignore it.
  FakeEventPlayer stranger(4);
  core.ReleasePlayer(&stranger);  // not a kind the core pools
  core.ReleasePlayer(nullptr);
  for (std::int32_t kind = 0; kind < EventPlayer::kKinds; ++kind) EXPECT_EQ(core.Pool(kind).Count(), 0u);

  EventPlayer* made = core.CreatePlayer(EventPlayer::kSoundPlayer);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->kind, EventPlayer::kSoundPlayer);
  EXPECT_EQ(made->core, &core);
  core.MutableActivePlayers().PushBack(made);
  // One call does both steps: it takes the player off the active list and puts it in the pool of
  // its kind.
  core.ReleasePlayer(made);
  EXPECT_EQ(core.ActivePlayers().Count(), 0u);
  EXPECT_EQ(core.Pool(EventPlayer::kSoundPlayer).Count(), 1u);
  // A pooled player is handed out again and stays in its pool until it starts.
  EXPECT_EQ(core.CreatePlayer(EventPlayer::kSoundPlayer), made);
  EXPECT_EQ(core.Pool(EventPlayer::kSoundPlayer).Count(), 1u);
  EXPECT_EQ(factory.made, 1);
}

TEST_F(RenderCorePoolsTest, ReleaseFinishedReturnsWhatEndedBeforeTheTime) {
  LockToken token;
  core.PrefillPools();
  FakeEventPlayer* early = new FakeEventPlayer(EventPlayer::kSequencePlayer, &core);
  FakeEventPlayer* late = new FakeEventPlayer(EventPlayer::kSequencePlayer, &core);
  early->eventEndTime = 100;
  late->eventEndTime = 300;
  core.FinishedList().PushBack(early);
  core.FinishedList().PushBack(late);
  FakeEventPlayer* active = new FakeEventPlayer(EventPlayer::kSequencePlayer, &core);
  core.MutableActivePlayers().PushBack(active);
  // The records hang on a player that is still active, so spent ones must come back without
  // waiting for their player to finish. Of the times 50, 150 and 250, the first two lie before the
  // limit of 200.
  for (std::int64_t t : {50, 150, 250}) {
    NoteOffRecord* noteOff = core.FreeNoteOffs().Take();
    noteOff->noteOffTime = t;
    active->sentNoteOffs.PushBack(noteOff);
    SentControllerRecord* controller = core.FreeControllers().Take();
    controller->time = t;
    active->sentControllers.PushBack(controller);
  }
  core.ReleaseFinished(token, 200);
  EXPECT_EQ(early->releases, 1);
  EXPECT_EQ(late->releases, 0);
  // 20 prefilled, 3 taken and 2 returned leave 19; for the controllers 50 - 3 + 2 = 49.
  EXPECT_EQ(core.FreeNoteOffs().Count(), 19u);  // 50 and 150 are back
  EXPECT_EQ(core.FreeControllers().Count(), 49u);
  EXPECT_EQ(active->sentNoteOffs.First()->noteOffTime, 250);
  // The records at 250 are still the player's. They go back to their stocks before the player is
  // released, each unlinked first, which also moves the loop on to the next one.
  while (NoteOffRecord* r = active->sentNoteOffs.First()) {
    IntrusiveList<NoteOffRecord, PlayerRecordTag>::Unlink(r);
    core.FreeNoteOffs().Give(r);
  }
  while (SentControllerRecord* r = active->sentControllers.First()) {
    IntrusiveList<SentControllerRecord, PlayerRecordTag>::Unlink(r);
    core.FreeControllers().Give(r);
  }
  // The test made these three itself; releasing them into the pool leaves their deletion to the
  // core.
  core.ReleasePlayer(early);
  core.ReleasePlayer(late);
  core.ReleasePlayer(active);
}

TEST_F(RenderCorePoolsTest, FullPoolsLoseOnePlayerPerKindAndCall) {
  LockToken token;
  for (std::int32_t kind : {EventPlayer::kArrangementPlayer, EventPlayer::kCurvePlayer})
    for (int i = 0; i < 12; ++i) core.ReleasePlayer(new FakeEventPlayer(kind, &core));
  // Nothing has finished, yet the call still trims the pools, one player from each kind that is
  // too full.
  core.ReleaseFinished(token, 0);
  EXPECT_EQ(core.Pool(EventPlayer::kArrangementPlayer).Count(), 11u);
  EXPECT_EQ(core.Pool(EventPlayer::kCurvePlayer).Count(), 11u);
  // The second call reaches 10 and the third must leave it there, so a pool keeps ten players.
  core.ReleaseFinished(token, 0);
  core.ReleaseFinished(token, 0);
  EXPECT_EQ(core.Pool(EventPlayer::kArrangementPlayer).Count(), 10u);
}

}  // namespace
