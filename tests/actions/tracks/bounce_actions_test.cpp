#include <gtest/gtest.h>

#include <functional>

#include "actions/tracks/bounce_track_actions.h"
#include "model/events/event_edit_scope.h"
#include "tests/actions/action_fixture.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

class BounceTest : public TrackActionTest {
 protected:
  BounceTest() { Build("E0 F1 S2 T0"); }
  SoundEvent* SoundOn(Track* track, std::int64_t position, DatabaseObject* source) {
    auto* e = CreateEventOf<SoundEvent>();
    e->Init(position, 100, 0, source, track);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  DatabaseObject* NewSound() {
    auto* sound = new TestSound(token);
    sound->AttachChild(token, *arrangement, nullptr);
    return sound;
  }
  std::vector<Event*> Events() const {
    std::vector<Event*> events;
    for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) events.push_back(e);
    return events;
  }
  static std::vector<Event*> EventsOf(const Track& track) {
    std::vector<Event*> events;
    for (Event* e = track.events.First(); e != nullptr; e = track.events.Next(e)) events.push_back(e);
    return events;
  }
};

TEST_F(BounceTest, RecordAndPlaybackExcludeEachOther) {
  Track* e = Named('E');
  Track* t = Named('T');
  for (Track* x : {e, t}) x->SetBounceEnabled(token, true);
  e->SetBouncePlayback(token, true);
  t->SetBouncePlayback(token, true);

  Perform(std::make_unique<ToggleTrackBounceRecordAction>(e, false));
  EXPECT_TRUE(e->Properties().bounceRecord);
  EXPECT_FALSE(e->Properties().bouncePlayback);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(e->Properties().bounceRecord);
  EXPECT_TRUE(e->Properties().bouncePlayback);

  e->SetBouncePlayback(token, false);
  Perform(std::make_unique<ToggleTrackBouncePlaybackAction>(e, true));
  EXPECT_TRUE(e->Properties().bouncePlayback);
  EXPECT_FALSE(t->Properties().bouncePlayback);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(e->Properties().bouncePlayback);
  EXPECT_TRUE(t->Properties().bouncePlayback);
}

TEST_F(BounceTest, MovingTheBounceRoleMovesItsEvents) {
  Track* e = Named('E');
  Track* f = Named('F');
  e->SetBounceEnabled(token, true);
  e->SetRealtimeBounce(token, true);
  e->SetBounceRecord(token, true);
  e->SetUnloadWhenBounced(token, true);
  SoundEvent* first = SoundOn(e, 0, NewSound());
  SoundEvent* second = SoundOn(e, 200, NewSound());

  Perform(std::make_unique<SetBounceTrackAction>(token, f, e, true));
  EXPECT_FALSE(e->IsBounceEnabled());
  EXPECT_TRUE(f->IsBounceEnabled());
  EXPECT_TRUE(f->Properties().bounceRecord);
  EXPECT_TRUE(f->Properties().unloadWhenBounced);
  EXPECT_EQ(first->GetTrack(), f);
  EXPECT_EQ(second->GetTrack(), f);
  EXPECT_EQ(f->events.First(), first);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(f->IsBounceEnabled());
  EXPECT_TRUE(e->IsBounceEnabled());
  EXPECT_TRUE(e->Properties().bounceRecord && e->Properties().realtimeBounce);
  EXPECT_EQ(first->GetTrack(), e);
  EXPECT_EQ(e->events.Last(), second);
}

TEST_F(BounceTest, DisablingBounceModeDeletesTheAudioAndItsSounds) {
  Track* e = Named('E');
  e->SetBounceEnabled(token, true);
  DatabaseObject* sound = NewSound();
  SoundOn(e, 0, sound);
  Perform(std::make_unique<DisableBounceModeAction>(token, e));
  EXPECT_FALSE(e->IsBounceEnabled());
  EXPECT_EQ(arrangement->FirstEvent(), nullptr);
  EXPECT_EQ(arrangement->GetFirstChild(), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(e->IsBounceEnabled());
  EXPECT_EQ(arrangement->GetFirstChild(), sound);
  ASSERT_NE(arrangement->FirstEvent(), nullptr);
  EXPECT_EQ(arrangement->FirstEvent()->GetSource(), sound);
}

// The bounced audio keeps its places among events of the same position when
// it changes tracks, is deleted and comes back.
TEST_F(BounceTest, BouncedEventsKeepTheirPlacesAmongEventsOfOnePosition) {
  Track* e = Named('E');
  Track* f = Named('F');
  e->SetBounceEnabled(token, true);
  SoundEvent* bounced = SoundOn(e, 0, NewSound());
  SoundEvent* other = SoundOn(f, 0, NewSound());
  SoundEvent* later = SoundOn(Named('T'), 0, NewSound());
  const std::vector<Event*> order{bounced, other, later};
  ASSERT_EQ(Events(), order);

  Perform(std::make_unique<SetBounceTrackAction>(token, f, e, false));
  EXPECT_EQ(Events(), order);
  EXPECT_EQ(EventsOf(*f), (std::vector<Event*>{bounced, other}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), order);
  EXPECT_EQ(EventsOf(*e), std::vector<Event*>{bounced});
  EXPECT_EQ(EventsOf(*f), std::vector<Event*>{other});

  Perform(std::make_unique<DisableBounceModeAction>(token, e));
  EXPECT_EQ(Events(), (std::vector<Event*>{other, later}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), order);
  EXPECT_EQ(EventsOf(*e), std::vector<Event*>{bounced});
}

// Undo gives each track the bounce state it had, also flags that were set
// while its bounce mode was off.
TEST_F(BounceTest, UndoGivesBackTheBounceStateTheTracksHad) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<EditAction>()> make;
  };
  const Case cases[] = {
      {"new bounce track with its own flags",
       [this]() -> std::unique_ptr<EditAction> {
         return std::make_unique<SetBounceTrackAction>(token, Named('F'), Named('E'), true);
       }},
      {"new bounce track without an old one",
       [this]() -> std::unique_ptr<EditAction> {
         return std::make_unique<SetBounceTrackAction>(token, Named('F'), nullptr, false);
       }},
      {"disabling on a track whose mode is off",
       [this]() -> std::unique_ptr<EditAction> {
         return std::make_unique<DisableBounceModeAction>(token, Named('F'));
       }},
  };
  auto state = [](const Track& t) {
    const TrackProperties& p = t.Properties();
    return std::vector<bool>{t.IsBounceEnabled(), p.realtimeBounce, p.unloadWhenBounced, p.bouncePlayback,
                             p.bounceRecord};
  };
  for (const Case& c : cases) {
    Track* e = Named('E');
    Track* f = Named('F');
    e->SetBounceEnabled(token, true);
    e->SetBouncePlayback(token, true);
    f->SetBounceEnabled(token, false);
    f->SetRealtimeBounce(token, true);
    f->SetUnloadWhenBounced(token, true);
    f->SetBounceRecord(token, true);
    const std::vector<bool> eBefore = state(*e);
    const std::vector<bool> fBefore = state(*f);
    Perform(c.make());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(state(*e), eBefore) << c.what;
    EXPECT_EQ(state(*f), fBefore) << c.what;
  }
}

TEST_F(BounceTest, ActivatingTwoRenderedTracksIsNamedForBoth) {
  auto action = std::make_unique<ActivateRenderedBounceTrackAction>();
  Named('E')->SetBounceEnabled(token, true);
  Named('T')->SetBounceEnabled(token, true);
  Named('T')->SetBounceRecord(token, true);
  action->AddTrack(token, Named('E'));
  EXPECT_EQ(action->GetName(), L"Activate rendered bounce track");
  action->AddTrack(token, Named('T'));
  Perform(std::move(action));
  EXPECT_EQ(LastName(), L"Activate rendered bounce tracks");
  EXPECT_TRUE(Named('T')->Properties().bouncePlayback);
  EXPECT_FALSE(Named('T')->Properties().bounceRecord);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Named('T')->Properties().bouncePlayback);
  EXPECT_TRUE(Named('T')->Properties().bounceRecord);
}

}  // namespace
