/*
 * Checks editing event lists through EventEditScope: a scope is made for a sequence or
 * arrangement, Begin opens the edit, the changes go through the scope, and Commit closes it. The
 * first tests cover order, end position, notices, source users and tracks, followed by selection
 * and bundles. The last ones link a playback engine, to see that edits of a played event reach its
 * players and that changed parameter values reach the command queue. An event removed from a list
 * is not freed by the scope, so the tests delete it themselves.
 */
#include "model/events/event_edit_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <functional>
#include <vector>

#include "engine/playback/playback_engine.h"
#include "model/events/event.h"
#include "model/events/event_players.h"
#include "model/events/event_stamps.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/fake_event_player.h"

using namespace tarvik_test;

namespace {

// Base for the tests below. Add and Remove each run a complete scope of their own, so one call is
// one finished edit with its own notice, while tests of several steps in one edit open a scope
// themselves.
class ScopeTest : public ModelTest {
 protected:
  // The event is in no list yet, so its position may be written directly; the insertion later
  // places it by that position.
  template <class T = NoteEvent>
  T* Make(std::int64_t position, std::int64_t length = 0) {
    T* e = CreateEventOf<T>();
    e->position = position;
    e->length = length;
    return e;
  }
  // Inserts in one scope of its own.
  Event* Add(Sequence& s, Event* e, Event* hint = nullptr) {
    EventEditScope scope(token, s);
    scope.Begin();
    scope.Insert(e, hint);
    scope.Commit();
    return e;
  }
  static std::vector<Event*> Order(const Sequence& s) {
    std::vector<Event*> order;
    for (Event* e = s.FirstEvent(); e; e = s.NextEvent(e)) order.push_back(e);
    return order;
  }
  void Remove(Sequence& s, Event* e) {
    EventEditScope scope(token, s);
    scope.Begin();
    scope.Remove(e);
    scope.Commit();
    // Freed only after the commit, since the notice of the removal still names the event.
    Event::Delete(e, true);
  }

  Owned<Sequence> notes{new Sequence(token)};
};

TEST_F(ScopeTest, EqualPositionsKeepInsertionOrder) {
  Event* a = Add(*notes, Make(10));
  Event* b = Add(*notes, Make(10));
  Event* c = Add(*notes, Make(10));
  Event* early = Add(*notes, Make(5));
  EXPECT_EQ(Order(*notes), (std::vector<Event*>{early, a, b, c}));
  EXPECT_EQ(notes->GetEventCount(), 4);
}

TEST_F(ScopeTest, HintsFindThePlaceFromEitherSide) {
  Event* e0 = Add(*notes, Make(0));
  Event* e10 = Add(*notes, Make(10));
  Event* e20 = Add(*notes, Make(20));
  Event* e30 = Add(*notes, Make(30));
  struct Case {
    std::int64_t position;
    Event* hint;
    Event* expectedNext;  // the event that follows the new one
  };
  // The hint is where the search starts and not the place itself: 15 lands before e20 whether it
  // starts from e30 or from e0. At an equal position the new event goes behind the old one, so a
  // second 20 is followed by e30.
  const Case cases[] = {
      {15, e30, e20}, {15, e0, e20}, {20, e0, e30}, {20, e30, e30}, {-5, e30, e0}, {40, e0, nullptr}, {10, e10, e20},
  };
  for (const Case& c : cases) {
    Event* fresh = Add(*notes, Make(c.position), c.hint);
    EXPECT_EQ(notes->NextEvent(fresh), c.expectedNext) << c.position;
    // Taken out again, so that each row starts from the same four events.
    Remove(*notes, fresh);
  }
  EXPECT_EQ(Order(*notes), (std::vector<Event*>{e0, e10, e20, e30}));
}

// Long lists find places through the scope's index of anchors: a seeded run
// of inserts (without a hint, with a near or a far one), removals and moves
// in one scope, as a paste or an import makes them, keeps the list equal to
// a plain reference after every step.
TEST_F(ScopeTest, LongListsKeepThePlaceRuleThroughInsertsRemovalsAndMoves) {
  std::mt19937 random(20261228);
  std::vector<Event*> reference;
  // upper_bound finds the place behind all events of the same position, which is the rule the
  // scope must follow too: among equals the newest comes last.
  auto placeInReference = [&](Event* e) {
    auto at = std::upper_bound(reference.begin(), reference.end(), e->position,
                               [](std::int64_t p, const Event* other) { return p < other->position; });
    reference.insert(at, e);
  };
  auto pick = [&]() { return reference[std::uniform_int_distribution<std::size_t>(0, reference.size() - 1)(random)]; };
  EventEditScope scope(token, *notes);
  scope.Begin();
  for (int step = 0; step < 6000; ++step) {
    const int what = std::uniform_int_distribution<int>(0, 9)(random);
    // Few distinct positions, so that runs of equal positions are long.
    const std::int64_t position = std::uniform_int_distribution<std::int64_t>(0, 400)(random) * 10;
    // Below 300 events each step inserts, so the list is long before anything is removed or moved.
    // From then on six of ten steps insert, two remove and two move.
    if (what < 6 || reference.size() < 300) {
      Event* hint = reference.empty() || what % 3 == 0 ? nullptr : pick();
      Event* e = Make(position);
      scope.Insert(e, hint);
      placeInReference(e);
    } else if (what < 8) {
      Event* e = pick();
      reference.erase(std::find(reference.begin(), reference.end(), e));
      scope.Remove(e);
      Event::Delete(e, true);
    } else {
      Event* e = pick();
      reference.erase(std::find(reference.begin(), reference.end(), e));
      e->position = position;
      // Inserting an event that is already in the list moves it. For 9 the event is its own hint,
      // so the scope must cope with a hint that leaves its place.
      scope.Insert(e, what == 8 ? nullptr : e);
      placeInReference(e);
    }
    // Stops at the first step that differs, as later steps would only repeat the damage.
    ASSERT_EQ(Order(*notes), reference) << "step " << step;
  }
  scope.Commit();
}

TEST_F(ScopeTest, KeepOrderLinksBeforeTheHintWhereThatKeepsThePositionOrder) {
  Event* a = Add(*notes, Make(0));
  Event* b = Add(*notes, Make(100));
  Event* c = Add(*notes, Make(100));
  EventEditScope scope(token, *notes);
  scope.Begin();
  // With this set, the hint is the place itself and not the start of a search, as long as the
  // positions around it still ascend. A null hint then means the end of the list.
  scope.SetKeepOrder(true);
  Event* same = Make(100);
  scope.Insert(same, b);  // before b, although b has the same position
  Event* late = Make(500);
  scope.Insert(late, b);  // before b it would break the order: placed by position
  Event* early = Make(-5);
  scope.Insert(early, nullptr);  // at the end likewise
  scope.Commit();
  EXPECT_EQ(Order(*notes), (std::vector<Event*>{early, a, same, b, c, late}));
}

TEST_F(ScopeTest, InsertBeyondEndRaisesItAndSignalsLengthFirst) {
  SignalProbe length(notes->LengthChanged), events(notes->EventsChanged);
  // Cleared here, so that the modified flag checked below can only come from the insertion.
  notes->MarkModified(token, false);
  Add(*notes, Make(100, 50));
  EXPECT_EQ(notes->GetEndPosition(), 150);
  EXPECT_EQ(length.count, 1);
  EXPECT_EQ(events.count, 1);
  // The probes record the order in which they were called: a listener to the events signal can
  // already rely on the new length.
  EXPECT_LT(length.order, events.order);
  EXPECT_TRUE(notes->IsModified());
  Add(*notes, Make(10, 5));  // inside: the end stays
  EXPECT_EQ(length.count, 1);
  // The second note ends at 10 + 5 = 15, so the end stays at 150 and the flags hold the insertion
  // alone.
  EXPECT_EQ(notes->GetChangeFlags(), change_flags::kInserted);
}

// What an immediate listener of the events signal reads of the notice.
class ChangeEventProbe : public Signal {
 public:
  explicit ChangeEventProbe(Sequence& s) : sequence_(s) {
    // Immediate, so that Notify runs while the notice is being delivered; afterwards the sequence
    // has already forgotten the event.
    SetPriority(kImmediate);
    ConnectTo(s.EventsChanged);
  }
  void Notify() override {
    event = sequence_.GetChangeEvent();
    flags = sequence_.GetChangeFlags();
  }
  const Event* event = nullptr;
  std::int32_t flags = 0;

 private:
  Sequence& sequence_;
};

// A single notice names its event while it is delivered and no longer
// after (a removed event may be freed by then); a batch's names none.
TEST_F(ScopeTest, TheChangeEventIsNamedOnlyWhileItsSingleNoticeIsDelivered) {
  ChangeEventProbe probe(*notes);
  Event* kept = Add(*notes, Make(0, 10));
  EXPECT_EQ(probe.event, kept);
  EXPECT_EQ(notes->GetChangeEvent(), nullptr);
  Event* gone = Add(*notes, Make(20, 10));
  Remove(*notes, gone);
  // Only the address is compared, as the event itself has been freed by Remove.
  EXPECT_EQ(probe.event, gone);
  EXPECT_EQ(notes->GetChangeEvent(), nullptr) << "the removed event is freed";
  // A change opened on the sequence around the scope makes the notice a batch one. It is marked
  // with kBatchOpened and names no event, even though a single event was edited.
  notes->BeginChange();
  EventEditScope scope(token, *notes);
  scope.Begin();
  scope.SetSelected(kept, true);
  scope.Commit();
  notes->EndChange(token);
  EXPECT_NE(probe.flags & change_flags::kBatchOpened, 0);
  EXPECT_EQ(probe.event, nullptr);
}

TEST_F(ScopeTest, RemovalKeepsTheEnd) {
  Add(*notes, Make(0, 300));
  Event* last = Add(*notes, Make(200, 500));  // ends at 700
  Event* early = Add(*notes, Make(100, 10));
  Remove(*notes, early);
  EXPECT_EQ(notes->GetEndPosition(), 700);
  Remove(*notes, last);
  EXPECT_EQ(notes->GetEndPosition(), 300);  // the next-greatest end, not the last event's
}

TEST_F(ScopeTest, TheEndIsNeverBeforeZero) {
  Add(*notes, Make(-600, 25));
  Event* last = Add(*notes, Make(0, 10));
  Remove(*notes, last);
  EXPECT_EQ(notes->GetEndPosition(), 0);  // not -575, where the early note ends
}

TEST_F(ScopeTest, SetLengthKeepsTheEnd) {
  Event* a = Add(*notes, Make(0, 100));
  Add(*notes, Make(10, 50));
  EventEditScope scope(token, *notes);
  scope.Begin();
  scope.SetLength(a, 300, true);
  EXPECT_EQ(notes->GetEndPosition(), 300);
  // At length 20 the note no longer reaches furthest, so the second one decides: 10 + 50 = 60.
  scope.SetLength(a, 20, true);
  EXPECT_EQ(notes->GetEndPosition(), 60);
  scope.SetLength(a, 10, false);  // without end upkeep
  EXPECT_EQ(notes->GetEndPosition(), 60);
  scope.Commit();
}

TEST_F(ScopeTest, TempoChangesByTimeBase) {
  Arrangement arrangement(token);
  {
    auto* slow = Make<TempoEvent>(0);
    slow->Set(0, 0, 4, 60 * 10000);  // 60 bpm, no signature
    EventEditScope scope(token, arrangement);
    scope.Begin();
    scope.Insert(slow, nullptr);
    EXPECT_TRUE(scope.TempoChanged());
    scope.Commit();
  }
  // The tempo goes in as bpm times 10000 and comes out of the tempo map as plain bpm.
  EXPECT_EQ(arrangement.FindTempoEntry(0)->tempo, 60.0);  // the commit rebuilt the tempo map

  Sequence samples(token);
  // Positions now count samples and not ticks.
  samples.SetTickBased(token, false);
  EventEditScope scope(token, samples);
  scope.Begin();
  Event* tempo = Make<TempoEvent>(0);
  scope.Insert(tempo, nullptr);
  EXPECT_FALSE(scope.TempoChanged());  // no tempo in a sample-based object
  scope.Remove(tempo);
  EXPECT_TRUE(scope.TempoChanged());  // but removing one counts
  scope.Commit();
  Event::Delete(tempo, true);
}

TEST_F(ScopeTest, SecondUserMakesTheSourceShared) {
  Arrangement arrangement(token);
  Sequence source(token);
  Track track{token};
  SignalProbe shared(source.SharedChanged);
  auto* first = Make<SourceEvent>(0, 100);
  first->Set(0, 100, 0, 1.0, &source, &track);
  auto* second = Make<SourceEvent>(0, 100);
  second->Set(200, 100, 0, 1.0, &source, &track);
  Add(arrangement, first);
  // The signal tells of the step between one user and several: it is silent for the first event,
  // sent when the second comes, and sent again when that one goes.
  EXPECT_EQ(shared.count, 0);
  Add(arrangement, second);
  EXPECT_EQ(shared.count, 1);
  EXPECT_EQ(source.GetSourceUserCount(), 2);
  EXPECT_EQ(track.events.Count(), 2);
  Remove(arrangement, second);
  EXPECT_EQ(shared.count, 2);
  EXPECT_EQ(source.GetSourceUserCount(), 1);
  EXPECT_EQ(source.GetUseCount(), 1);
  Remove(arrangement, first);
}

TEST_F(ScopeTest, TracksHearOncePerScope) {
  Arrangement arrangement(token);
  Track track{token};
  SignalProbe listChanged(track.EventListChanged), contentChanged(track.EventContentChanged);
  EventEditScope scope(token, arrangement);
  scope.Begin();
  std::vector<ParamEvent*> params;
  // Out of order on purpose: the track keeps a list of its own, which must come out sorted by
  // position as well.
  for (int i : {30, 10, 20}) {
    auto* p = Make<ParamEvent>(i);
    p->track = &track;
    scope.Insert(p, nullptr);
    params.push_back(p);
  }
  scope.EventChanged(params[0]);
  scope.EventChanged(params[1]);
  scope.Commit();
  // Three insertions and two field changes make one notice of each kind, because the scope gathers
  // them per track.
  EXPECT_EQ(listChanged.count, 1);
  EXPECT_EQ(contentChanged.count, 1);
  EXPECT_EQ(track.eventListStamp, EventListStamp());
  std::vector<std::int64_t> positions;
  for (Event* e = track.events.First(); e; e = track.events.Next(e)) positions.push_back(e->position);
  EXPECT_EQ(positions, (std::vector<std::int64_t>{10, 20, 30}));
  Add(arrangement, Make<MarkerEvent>(5));  // a new scope, no track event: nothing
  EXPECT_EQ(listChanged.count, 1);
}

TEST_F(ScopeTest, EventChangedOnMutedParamStillNotifies) {
  Arrangement arrangement(token);
  Track track{token};
  auto* p = Make<ParamEvent>(0);
  p->track = &track;
  p->flags |= event_flags::kMuted;
  Add(arrangement, p);
  // Connected after the insertion, so that it counts the change alone.
  SignalProbe events(arrangement.EventsChanged);
  EventEditScope scope(token, arrangement);
  scope.Begin();
  scope.EventChanged(p);
  scope.Commit();
  EXPECT_EQ(events.count, 1);
  EXPECT_EQ(arrangement.GetChangeFlags(), change_flags::kFieldsChanged);
}

TEST_F(ScopeTest, CurveEndAfterMarkerOnPoint) {
  Sequence curve(token);
  curve.SetKind(SequenceKind::Curve);
  Add(curve, Make<PointEvent>(100));
  Event* marker = Add(curve, Make<MarkerEvent>(100, 0));
  EventEditScope scope(token, curve);
  scope.Begin();
  // The marker comes last in the list but ends at 100 + 0. The point before it ends at 100 + 1, so
  // the end cannot be read off the last event.
  EXPECT_EQ(scope.ComputeEnd(), 101);
  scope.Remove(marker);
  EXPECT_EQ(scope.ComputeEnd(), 101);  // the point itself ends one tick later
  scope.Commit();
  Event::Delete(marker, true);
}

TEST_F(ScopeTest, ArrangementEndIgnoresHiddenBounceSounds) {
  Arrangement arrangement(token);
  Sequence source(token);
  Track bounce{token};
  bounce.bounceEnabled = bounce.laneHidden = bounce.hidden = true;
  auto* sound = Make<SoundEvent>(0);
  sound->Init(0, 0, 0, &source, &bounce);
  // With the follow flag the length in ticks comes from the sample length: 44100 samples are one
  // second, which at 120 bpm is two quarter notes of 16384 ticks, together 32768.
  sound->sampleLength = 44100;
  sound->flags |= event_flags::kFollowsSound;
  Add(arrangement, sound);
  EXPECT_EQ(sound->length, 32768);  // one second at 120 bpm
  Add(arrangement, Make<MarkerEvent>(0, 10));
  EventEditScope scope(token, arrangement);
  scope.Begin();
  // The sound on the hidden bounce track reaches to 32768 but does not count, which leaves the
  // marker at 0 + 10.
  EXPECT_EQ(scope.ComputeEnd(), 10);
  scope.Commit();
}

TEST_F(ScopeTest, SoundLengthDerivedWithoutFollowFlag) {
  Arrangement arrangement(token);
  arrangement.SetSampleRate(token, 48000);
  Sequence source(token);
  Track track{token};
  auto* sound = Make<SoundEvent>(0);
  sound->Init(0, 16384, 0, &source, &track);  // a quarter note: half a second
  Add(arrangement, sound);
  // Without the follow flag the conversion runs the other way, from ticks to samples: 0.5 s *
  // 48000 = 24000.
  EXPECT_EQ(sound->sampleLength, 24000);
}

TEST_F(ScopeTest, SelectionBatchNotifiesOnceAndPicksCurrent) {
  Arrangement arrangement(token);
  Track visible{token}, hidden{token};
  hidden.hidden = true;
  visible.displayIndex = 2;
  auto* onHidden = Make<ParamEvent>(0);
  onHidden->track = &hidden;
  auto* onVisible = Make<ParamEvent>(50);
  onVisible->track = &visible;
  Event* marker = Add(arrangement, Make<MarkerEvent>(10, 5));
  Add(arrangement, onHidden);
  Add(arrangement, onVisible);
  SignalProbe events(arrangement.EventsChanged), current(arrangement.CurrentEventChanged);
  // The insertions above have set the flag; it is cleared to show that selecting does not set it
  // again.
  arrangement.MarkModified(token, false);
  EventEditScope scope(token, arrangement);
  scope.Begin();
  scope.SelectAll();
  // One notice for three selected events, already delivered before the commit.
  EXPECT_EQ(events.count, 1);
  EXPECT_EQ(arrangement.GetSelectedEventCount(), 3);
  // An event on a visible track is preferred, then one on a hidden track, then the marker, which
  // has no track. The checks below deselect them in turn to show this ranking.
  EXPECT_EQ(arrangement.GetCurrentEvent(), onVisible);
  EXPECT_EQ(current.count, 1);
  EXPECT_FALSE(arrangement.IsModified());  // the selection is no content
  scope.SetSelected(onVisible, false);
  // Deselecting the current event leaves none in its place; PickCurrentEvent finds the next
  // candidate.
  EXPECT_EQ(arrangement.GetCurrentEvent(), nullptr);
  EXPECT_EQ(scope.PickCurrentEvent(), onHidden);
  scope.SetSelected(onHidden, false);
  EXPECT_EQ(scope.PickCurrentEvent(), marker);
  scope.DeselectAll();
  EXPECT_EQ(arrangement.GetSelectedEventCount(), 0);
  scope.Commit();
}

TEST_F(ScopeTest, SelectionByRangeLengthAndPosition) {
  Add(*notes, Make(0, 10));
  Add(*notes, Make(20, 100));
  Add(*notes, Make(40, 5));
  EventEditScope scope(token, *notes);
  scope.Begin();
  // The lengths are 10, 100 and 5, and both comparisons are strict. The first call takes the 5,
  // the second adds the 100 to it, and the inversion leaves just the note of length 10.
  scope.SelectShorterThan(10);
  EXPECT_EQ(notes->GetSelectedEventCount(), 1);
  scope.SelectLongerThan(10);
  EXPECT_EQ(notes->GetSelectedEventCount(), 2);
  scope.InvertSelection();
  EXPECT_EQ(notes->GetSelectedEventCount(), 1);
  scope.DeselectAll();
  // The end of the range is exclusive: the note at 20 is taken and the one at 40 is not.
  // SelectFrom has no upper limit and takes both.
  scope.SelectRange(20, 40);
  EXPECT_EQ(notes->GetSelectedEventCount(), 1);
  scope.SelectFrom(20);
  EXPECT_EQ(notes->GetSelectedEventCount(), 2);
  scope.Commit();
  EXPECT_EQ(notes->GetCurrentEvent(), nullptr);  // notes are never picked
}

TEST_F(ScopeTest, SelectOverlappingNotesOfOneNumber) {
  auto* first = Make(100, 0);
  auto* second = Make(100, 0);
  auto* other = Make(100, 0);
  other->note = 61;
  first->note = second->note = 60;
  Add(*notes, first);
  Add(*notes, second);
  Add(*notes, other);
  EventEditScope scope(token, *notes);
  scope.Begin();
  // Two notes of the same number and position count as overlapping even at length 0. The later one
  // is selected and the first left alone, so deleting the selection would keep one of them. Note
  // 61 has no partner.
  scope.SelectOverlapping();
  scope.Commit();
  EXPECT_FALSE(first->IsSelected());
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(other->IsSelected());
}

TEST_F(ScopeTest, FocusOnBundleSelectsExactlyTheBundle) {
  std::vector<Event*> events;
  for (int bundle : {0, 3, 5, 3, 0}) {
    Event* e = Make(static_cast<std::int64_t>(events.size()) * 10, 1);
    e->bundle = bundle;
    // All five start out selected, so the focus has to deselect the others and not just add its
    // own bundle.
    e->flags |= event_flags::kSelected;
    events.push_back(Add(*notes, e));
  }
  EventEditScope scope(token, *notes);
  scope.Begin();
  // Focusing one member selects both events of bundle 3. The events with bundle 0 belong to no
  // bundle and are deselected along with bundle 5.
  scope.SetFocusEvent(events[1]);
  scope.Commit();
  for (Event* e : events) EXPECT_EQ(e->IsSelected(), e->bundle == 3);
  EXPECT_EQ(notes->GetCurrentEvent(), events[1]);
  EXPECT_EQ(notes->GetSelectedEventCount(), 2);
}

TEST_F(ScopeTest, RenumberBundlesOfPastedEvents) {
  for (int bundle : {1, 2, 4}) {
    Event* e = Make(0);
    e->bundle = bundle;
    Add(*notes, e);
  }
  std::vector<Event*> pasted;
  // Bundle 7 occurs twice and must stay together under one new number; 5 occurs once. In the list
  // 1, 2 and 4 are taken.
  for (int bundle : {5, 7, 0, 7}) {
    Event* e = Make(0);
    e->bundle = bundle;
    pasted.push_back(e);
  }
  EventEditScope scope(token, *notes);
  scope.Begin();
  RenumberBundles(scope, pasted);
  scope.Commit();
  EXPECT_EQ(pasted[0]->bundle, 0);  // a bundle of one is dissolved
  EXPECT_EQ(pasted[1]->bundle, 3);  // the smallest number no event uses
  EXPECT_EQ(pasted[2]->bundle, 0);
  EXPECT_EQ(pasted[3]->bundle, 3);
  // The pasted events were never inserted, so no list holds them and the test frees them.
  for (Event* e : pasted) Event::Delete(e, true);
}

TEST_F(ScopeTest, QueriesWalkTheList) {
  Event* a = Add(*notes, Make(0));
  Event* point = Add(*notes, Make<PointEvent>(5));
  Event* b = Add(*notes, Make(10));
  // Setting the flag directly bypasses the selection count, which stays at 0 until SetSelected
  // below raises it. FirstSelectedEvent trusts that count and does not walk the list while it is
  // 0.
  b->flags |= event_flags::kSelected;
  EventEditScope scope(token, *notes);
  EXPECT_EQ(FirstSelectedEvent(scope), nullptr);  // the count says none
  scope.Begin();
  scope.SetSelected(a, true);
  EXPECT_EQ(FirstSelectedEvent(scope), a);
  EXPECT_EQ(NextSelectedEvent(scope, a), b);
  EXPECT_EQ(FirstPointEvent(scope), point);
  EXPECT_EQ(PreviousPointEvent(scope, b), point);
  EXPECT_EQ(FindLastEventAtOrBefore(scope, 9), point);
  EXPECT_EQ(CollectEventsFrom(scope, 5), (std::vector<Event*>{point, b}));
  scope.End();
}

// Adds a playback engine, reachable through EngineLink, with one fake player among its active
// players, so that a scope can find the players of an event it edits.
class EngineScopeTest : public ScopeTest {
 protected:
  EngineScopeTest() {
    EngineLink::SetInstance(&engine);
    engine.Core().MutableActivePlayers().PushBack(&player);
  }
  ~EngineScopeTest() override {
    EngineLink::SetInstance(nullptr);
    // The player is declared after the engine and thus destroyed before it, so it must leave the
    // engine's list here.
    PlayerCore::PoolList::Unlink(&player);
  }
  PlaybackEngine engine;
  FakeEventPlayer player{EventPlayer::kSoundPlayer};
};

TEST_F(EngineScopeTest, RemovingAPlayedEventStopsItsPlayers) {
  Arrangement arrangement(token);
  Sequence source(token);
  Track track{token};
  auto* seq = Make<SourceEvent>(0);
  seq->Set(0, 100, 0, 1.0, &source, &track);
  Add(arrangement, seq);
  // Event and player are tied together by hand: the event counts one player, and the player names
  // the event as its parent.
  seq->playerCount = 1;
  player.parentEvent = seq;
  Remove(arrangement, seq);
  EXPECT_GT(player.stoppedAt, 0);  // at the engine's time
  EXPECT_FALSE(player.stoppedFinally);
  EXPECT_EQ(player.releases, 1);
}

TEST_F(EngineScopeTest, ChangedSoundEventReachesItsPlayers) {
  Arrangement arrangement(token);
  Sequence source(token);
  Track track{token};
  auto* sound = Make<SoundEvent>(0);
  sound->Init(0, 100, 0, &source, &track);
  Add(arrangement, sound);
  sound->playerCount = 1;
  // Gain is in hundredths of a decibel: -600 is -6 dB, a factor of about 0.501. Pan runs from -100
  // to 100, so 100 gives 1.0, fully to one side.
  sound->gain = -600;
  sound->pan = 100;
  player.parentEvent = sound;
  player.track.Set(&track);
  player.state = PlayerState::Playing;
  track.silent = true;
  EventEditScope scope(token, arrangement);
  scope.Begin();
  scope.EventChanged(sound);
  scope.Commit();
  // The mute state follows the track, the envelope the event's fades.
  EXPECT_TRUE(player.muted);
  EXPECT_EQ(player.truncatedAt, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(player.envelopeUpdates, 1);
  EXPECT_NEAR(player.gain.load(), std::pow(10.0, -6.0 / 20.0), 1e-6);
  EXPECT_FLOAT_EQ(player.pan.load(), 1.0f);
  EXPECT_EQ(engine.ContentEdited(), 1);

  // A longer event ends its player later: the end is the parent's engine
  // time of the event's end, and the playing player is re-planned.
  FakeEventPlayer parent(EventPlayer::kArrangementPlayer);
  // The parent supplies the conversion from positions to engine time, which the expected end times
  // below use as well.
  player.parent = &parent;
  player.latency = 5;
  track.bounceEnabled = true;  // bounce tracks play at unity
  // A scope can be used again after its commit; Begin opens a new edit.
  scope.Begin();
  scope.SetLength(sound, 200, true);
  scope.Commit();
  EXPECT_EQ(player.eventEndTime, 200 * parent.timePerPosition);
  // The latency of 5 is taken off, so the player stops that much before the event's end.
  EXPECT_EQ(player.stopTime, 200 * parent.timePerPosition - 5);
  EXPECT_EQ(player.schedules, 1);
  // The event still holds its gain of -600 and pan of 100, but on a bounce track they give way to
  // full level and the centre.
  EXPECT_FLOAT_EQ(player.gain.load(), 1.0f);
  EXPECT_FLOAT_EQ(player.pan.load(), 0.5f);
}

// A played arrangement whose parameter lane lies in a device's chain: the
// device sits on the chain host, the lane holds one Param event.
class ParameterPostTest : public ArrangementTest {
 protected:
  ParameterPostTest() {
    // One top-level track with two below it; the second of these becomes the parameter lane.
    tracks = AddLevels({0, 1, 1});
    tracks[2]->SetParameterTrack(token, true);  // a lane of the chain of tracks[0]
    tracks[0]->SetDeviceMap(token, MakeObject<DeviceMap>());
    parameter = MakeObject<Parameter>();
    parameter->SetRange(token, 10, 110, 10, 10);  // 101 values
    event = CreateEventOf<ParamEvent>();
    event->Set(0, 60, parameter, tracks[2]);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    engine.Core().SetObject(token, arrangement);
    // Linked last, so that the insertion above can post no command and the tests count only their
    // own.
    EngineLink::SetInstance(&engine);
  }
  // Runs before the engine member is destroyed, so that no later scope finds an engine that is
  // gone.
  ~ParameterPostTest() override { EngineLink::SetInstance(nullptr); }
  void Change() {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.EventChanged(event);
    scope.Commit();
  }

  // The queued parameter commands, which the engine then takes.
  std::vector<const EngineCommand*> TakePosted() {
    std::vector<const EngineCommand*> posted;
    const EngineCommandQueue::List& queued = engine.Queue().Queued();
    // Gathered before the dispatch, which empties the queue. The tests use only the number of
    // commands and do not read through the pointers afterwards.
    for (const EngineCommand* c = queued.First(); c != nullptr; c = queued.Next(c)) posted.push_back(c);
    engine.DispatchCommands();
    return posted;
  }

  PlaybackEngine engine;
  std::vector<Track*> tracks;
  Parameter* parameter = nullptr;
  ParamEvent* event = nullptr;
};

TEST_F(ParameterPostTest, ChangedValueGoesToTheServingDevice) {
  // The expected port below rests on this: the lane has no device map of its own here, and the one
  // that serves it sits on its chain host.
  ASSERT_EQ(tracks[2]->GetChainHost(), tracks[0]);
  Change();
  const EngineCommandQueue::List& queued = engine.Queue().Queued();
  ASSERT_EQ(engine.Queue().QueuedCount(), 1u);
  // A reference into the queue, so its fields are read before the dispatch takes the command out.
  const EngineCommand& posted = *queued.First();
  EXPECT_EQ(posted.kind, EngineCommandKind::SendParameter);
  EXPECT_EQ(posted.target.Get(), static_cast<RefTarget*>(tracks[2]));
  EXPECT_EQ(posted.port.Get(), static_cast<RefTarget*>(tracks[0]->GetDeviceMap()));  // the serving device's
  EXPECT_EQ(posted.parameter.Get(), static_cast<RefTarget*>(parameter));
  // (60 - 10) / (110 - 10) = 0.5, and half of 2^31 is 0x40000000.
  EXPECT_EQ(posted.word, 0x40000000u);  // 60 is the middle of 10..110
  engine.DispatchCommands();
  EXPECT_EQ(engine.Queue().QueuedCount(), 0u);
}

TEST_F(ParameterPostTest, NothingIsPostedWhenTheValueIsNotHeard) {
  struct Case {
    const char* what;
    // With true it brings about the state in which nothing may be posted, with false it restores
    // the fixture.
    std::function<void(bool on)> set;
  };
  const Case cases[] = {
      {"muted event",
       [this](bool on) {
         if (on) event->flags |= event_flags::kMuted;
         else event->flags &= static_cast<std::uint8_t>(~event_flags::kMuted);
       }},
      {"silent track", [this](bool on) { tracks[2]->silent = on; }},
      {"another object plays", [this](bool on) { engine.Core().SetObject(token, on ? nullptr : arrangement); }},
      {"no parameter", [this](bool on) { event->SetParameter(on ? nullptr : parameter); }},
      {"no engine", [this](bool on) { EngineLink::SetInstance(on ? nullptr : &engine); }},
  };
  // Each row switches its state on and expects no command, then off and expects exactly one. The
  // second half proves that this state alone held the command back, and leaves the fixture ready
  // for the next row.
  for (const Case& c : cases) {
    SignalProbe content(tracks[2]->EventContentChanged);
    c.set(true);
    Change();
    // The fixture's own engine is asked, not the linked one, so this also works in the row that
    // unlinks it.
    EXPECT_TRUE(TakePosted().empty()) << c.what;
    EXPECT_EQ(content.count, 1) << c.what;  // the lane still hears of the change
    c.set(false);
    Change();
    EXPECT_EQ(TakePosted().size(), 1u) << c.what;
  }
}

TEST(EventPlayersTest, GainAndPanFormulas) {
  EXPECT_FLOAT_EQ(SoundEventLinearGain(0), 1.0f);
  // -4800 is -48 dB: 10^(-48 / 20) is about 0.00398.
  EXPECT_NEAR(SoundEventLinearGain(-4800), 0.0039811, 1e-6);
  // The pan range of -100 to 100 maps to 0 to 1 as (pan + 100) / 200, which puts the centre at
  // 0.5.
  EXPECT_FLOAT_EQ(SoundEventPanPosition(-100), 0.0f);
  EXPECT_FLOAT_EQ(SoundEventPanPosition(0), 0.5f);
}

}  // namespace
