/*
 * Checks the sequence as a timeline: converting between positions and microseconds, its loop,
 * punch and selection ranges, unique names, copies of a range, grouped changes and what happens to
 * its users when it is deleted. Events enter through an edit scope that is begun, filled and
 * committed, and this updates the counts and signals the tests look at. Positions are ticks or
 * samples depending on a flag of the sequence, so each conversion test first chooses its mode and
 * rate. The last two tests connect sequences, arrangements and tracks, because deleting a used
 * object has to reach all of them.
 */
#include "model/sequences/sequence.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/devices/parameter.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/model_settings.h"
#include "model/project/project.h"
#include "model/sequences/position_limit.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Changes nothing; it only puts an entry into a history, so that tests can see whether the history
// was cleared or left alone.
class NoOpItem : public UndoItem {
 public:
  bool Redo(Sequence&) override { return true; }
  bool Undo(Sequence&) override { return true; }
};

class SequenceTest : public ModelTest {
 protected:
  NoteEvent* AddNote(Sequence& s, std::int64_t position, std::int64_t length, bool selected = false) {
    auto* n = CreateEventOf<NoteEvent>();
    n->position = position;
    n->length = length;
    // Set before the insertion, so that the sequence counts the note as selected when it takes it
    // in.
    if (selected) n->flags |= event_flags::kSelected;
    EventEditScope scope(token, s);
    scope.Begin();
    scope.Insert(n, nullptr);
    scope.Commit();
    // The sequence holds the note now; the pointer is valid only as long as the note stays in it.
    return n;
  }
  Owned<Sequence> sequence{new Sequence(token)};
};

TEST_F(SequenceTest, TickConversionsRoundTrip) {
  // One second is 32768 ticks, or 0.032768 ticks per microsecond. For -100 microseconds that gives
  // -3.2768, which is cut to -3 where rounding down would give -4.
  EXPECT_EQ(sequence->FromMicroseconds(token, 1000000), 32768);
  EXPECT_EQ(sequence->ToMicroseconds(token, 32768), 1000000);
  EXPECT_EQ(sequence->FromMicroseconds(token, -100), -3);  // truncation toward zero
}

TEST_F(SequenceTest, SampleConversionsTruncateTowardZero) {
  SignalProbe length(sequence->LengthChanged);
  sequence->SetTickBased(token, false);
  sequence->SetSampleRate(token, 44100);
  EXPECT_EQ(sequence->FromMicroseconds(token, 1000000), 44100);
  // One microsecond is 0.0441 samples, so the result is 0 and not -1.
  EXPECT_EQ(sequence->FromMicroseconds(token, -1), 0);
  EXPECT_EQ(sequence->ToMicroseconds(token, 44100), 1000000);
  // One sample lasts about 22.68 microseconds; the fraction is dropped, not rounded.
  EXPECT_EQ(sequence->ToMicroseconds(token, 1), 22);
  EXPECT_EQ(length.count, 1);  // the tick-based flag changed
}

TEST_F(SequenceTest, ZeroRatesNeverDivide) {
  sequence->SetTicksPerMicrosecond(0.0);
  // With a tick rate of zero, both directions give 0 rather than dividing.
  EXPECT_EQ(sequence->ToMicroseconds(token, 1000), 0);
  EXPECT_EQ(sequence->FromMicroseconds(token, 1000), 0);
  sequence->SetTickBased(token, false);
  sequence->SetSampleRate(token, 0);  // the engine default rate instead
  EXPECT_EQ(sequence->GetSampleRate(), DefaultSampleRate());
  EXPECT_EQ(sequence->EffectiveSampleRate(), DefaultSampleRate());
  EXPECT_EQ(sequence->FromMicroseconds(token, 1000000), DefaultSampleRate());
  SetDefaultSampleRate(0);  // ignored
  EXPECT_GT(DefaultSampleRate(), 0);
}

// Far positions at extreme rates lie beyond the 64-bit range of
// microseconds: the conversions hold their results at the ends.
TEST_F(SequenceTest, ConversionsOfFarPositionsSaturate) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The tick conversion works with doubles and stops a little short of the integer limit, so its
  // bound differs from the one in sample mode.
  constexpr std::int64_t kHeld = 9200000000000000000;  // the nearest a double result comes
  sequence->SetSampleRate(token, 1);
  // At this rate one tick lasts 10^12 microseconds, so a far position exceeds the 64-bit range.
  sequence->SetTicksPerMicrosecond(1e-12);
  EXPECT_EQ(sequence->ToMicroseconds(token, kMaxPosition), kHeld);
  EXPECT_EQ(sequence->ToMicroseconds(token, -kMaxPosition), -kHeld);
  // The sum of position and sample length is held at the largest microsecond value and then
  // converted back, so the result equals converting that value directly.
  EXPECT_EQ(sequence->AddSampleLength(token, kMaxPosition, kMaxPosition), sequence->FromMicroseconds(token, kMax));
  // Now the other direction overflows: each microsecond is 10^12 ticks.
  sequence->SetTicksPerMicrosecond(1e12);
  EXPECT_EQ(sequence->FromMicroseconds(token, kMax), kHeld);
  sequence->SetTickBased(token, false);
  // One sample lasts a million microseconds at rate 1; sample mode reaches the exact ends of the
  // integer range.
  EXPECT_EQ(sequence->ToMicroseconds(token, kMaxPosition), kMax);
  EXPECT_EQ(sequence->ToMicroseconds(token, -kMaxPosition), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(sequence->AddSampleLength(token, kMax, kMaxPosition), kMax);
  // About 2147 samples fall on each microsecond, so the largest time overflows in this direction
  // too.
  sequence->SetSampleRate(token, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(sequence->FromMicroseconds(token, kMax), kMax);
}

TEST_F(SequenceTest, SampleRateSetterSignalsOnChangeOnly) {
  SignalProbe rate(sequence->SampleRateChanged);
  sequence->SetSampleRate(token, 48000);
  sequence->SetSampleRate(token, 48000);
  // The second call sets the same rate and stays silent.
  EXPECT_EQ(rate.count, 1);
  EXPECT_TRUE(sequence->IsModified());
}

TEST_F(SequenceTest, RangeSettersClampAndOrder) {
  SignalProbe loop(sequence->LoopChanged), punch(sequence->PunchChanged),
      selection(sequence->SelectionRangeChanged);
  // Given backwards and with a negative end: the ends are swapped and -5 is raised to 0, giving 0
  // to 2000.
  sequence->SetLoopRange(token, 2000, -5);
  EXPECT_EQ(sequence->GetLoopStart(), 0);
  EXPECT_EQ(sequence->GetLoopEnd(), 2000);
  // Moving the start past the end of 2000 takes the end along, so the range never turns round.
  sequence->SetLoopStart(token, 3000);
  EXPECT_EQ(sequence->GetLoopEnd(), 3000);
  // The mirror case: an end before the start pulls the start down to 100.
  sequence->SetLoopEnd(token, 100);
  EXPECT_EQ(sequence->GetLoopStart(), 100);
  EXPECT_EQ(loop.count, 3);
  sequence->SetPunchRange(token, 5, 5);
  // Repeating a range raises no second signal.
  sequence->SetPunchRange(token, 5, 5);
  EXPECT_EQ(punch.count, 1);
  sequence->MarkModified(token, false);
  sequence->SetSelectionRange(token, 10, 20);
  EXPECT_FALSE(sequence->IsModified());  // the selection is no content
  EXPECT_EQ(selection.count, 1);
}

TEST_F(SequenceTest, SelectionRangeClearsEventSelection) {
  NoteEvent* n = AddNote(*sequence, 0, 10, true);
  EXPECT_EQ(sequence->GetSelectedEventCount(), 1);
  // An empty range does not take the selection over from the events.
  sequence->SetSelectionRange(token, 0, 0);  // empty: events stay selected
  EXPECT_TRUE(n->IsSelected());
  sequence->SetSelectionRange(token, 5, 50);
  EXPECT_FALSE(n->IsSelected());
  EXPECT_EQ(sequence->GetSelectedEventCount(), 0);
}

TEST_F(SequenceTest, SelectionExtentFromRangeOrEvents) {
  std::int64_t start = -1, end = -1;
  EXPECT_FALSE(sequence->GetSelectionExtent(start, end));
  // With nothing selected the outputs are still written: the -1 becomes 0.
  EXPECT_EQ(start, 0);
  AddNote(*sequence, 100, 50, true);
  AddNote(*sequence, 120, 5, true);
  // A tempo event has no length in this test, so it extends the selection only up to its own
  // position: the notes end at 150, the tempo event lies at 400.
  auto* tempo = CreateEventOf<TempoEvent>();
  tempo->position = 400;
  tempo->flags |= event_flags::kSelected;
  EventEditScope scope(token, *sequence);
  scope.Begin();
  scope.Insert(tempo, nullptr);
  scope.Commit();
  EXPECT_TRUE(sequence->GetSelectionExtent(start, end));
  EXPECT_EQ(start, 100);
  EXPECT_EQ(end, 400);
  // A non-empty range wins over the events.
  sequence->SetSelectionRange(token, 7, 9);
  EXPECT_TRUE(sequence->GetSelectionExtent(start, end));
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 9);
}

TEST_F(SequenceTest, UniqueChildNames) {
  Owned<Project> root(new Project());
  // The two siblings, Bass and Bass.4, are the names that the cases below have to avoid.
  auto* bass = new Sequence(token);
  bass->SetName(token, L"Bass");
  bass->AttachChild(token, *root, nullptr);
  auto* bass4 = new Sequence(token);
  bass4->SetName(token, L"Bass.4");
  bass4->AttachChild(token, *root, nullptr);

  // The fields are the wanted name, whether a number is added even if the name is free, whether
  // the project's children are compared, and the resulting name.
  struct Case {
    const wchar_t* wanted;
    bool always;
    bool withOthers;
    const wchar_t* expected;
  };
  // The number follows the highest one in use: Bass meets Bass.4 and becomes Bass.5. A wanted name
  // that already ends in a number is counted on from there, even with no others, so Bass.3 gives
  // Bass.4. An empty number, as in "Bass.", is treated like the bare name, and a name that is free
  // stays as it is unless a number is demanded.
  const Case cases[] = {
      {L"Bass", false, false, L"Bass"},   {L"Bass", false, true, L"Bass.5"}, {L"Bass.3", false, false, L"Bass.4"},
      {L"Bass", true, false, L"Bass.1"},  {L"Lead", false, true, L"Lead"},   {L".5", false, true, L".6"},
      {L"Bass.", false, true, L"Bass.5"},
  };
  for (const Case& c : cases) {
    Sequence fresh(token);
    fresh.MakeUniqueChildName(token, c.wanted, c.withOthers ? root.get() : nullptr, nullptr, c.always);
    EXPECT_EQ(fresh.GetName(), c.expected) << c.wanted;
  }
  // Not attached to any parent: names can also clash with objects handed over in a separate list.
  // The number is compared as a value, so 9 is followed by 10.
  Sequence pasted(token);
  pasted.SetName(token, L"Pad.9");
  std::vector<DatabaseObject*> extra{&pasted};
  Sequence fresh(token);
  fresh.MakeUniqueChildName(token, L"Pad", nullptr, &extra, false);
  EXPECT_EQ(fresh.GetName(), L"Pad.10");
}

TEST_F(SequenceTest, CopyOfRangeMovesEventsAndRanges) {
  // The notes lie before, at the start of, inside, just before the end of and exactly at the end
  // of the range 1000 to 1500.
  for (std::int64_t p : {500, 1000, 1200, 1499, 1500}) AddNote(*sequence, p, 10);
  sequence->SetLoopRange(token, 800, 2000);
  // Takes 500 ticks from 1000. The start is included and the end is not, so the note at 1500 is
  // left out; the others move back by 1000.
  Owned<Sequence> copy(new Sequence(token, *sequence, 1000, 500));
  std::vector<std::int64_t> positions;
  for (Event* e = copy->FirstEvent(); e; e = copy->NextEvent(e)) positions.push_back(e->position);
  EXPECT_EQ(positions, (std::vector<std::int64_t>{0, 200, 499}));
  // The loop moves too: 800 - 1000 is raised to 0, and 2000 - 1000 stays 1000, although the copied
  // range is only 500 long.
  EXPECT_EQ(copy->GetLoopStart(), 0);
  EXPECT_EQ(copy->GetLoopEnd(), 1000);
  // The last note starts at 499 and is 10 long.
  EXPECT_EQ(copy->GetEndPosition(), 509);
  // A length of -1 means everything from the start position on.
  Owned<Sequence> whole(new Sequence(token, *sequence, 0, -1));
  EXPECT_EQ(whole->GetEventCount(), 5);
  EXPECT_EQ(whole->GetTicksPerMicrosecond(), kDefaultTicksPerMicrosecond);
}

TEST_F(SequenceTest, EndChangeAnnouncesOnce) {
  SignalProbe events(sequence->EventsChanged), length(sequence->LengthChanged);
  sequence->MarkModified(token, false);
  sequence->BeginChange();
  // Nested on purpose: only the end that matches the first begin may announce anything.
  sequence->BeginChange();
  // The edit scope inside commits on its own, but its signals wait for the outer change.
  AddNote(*sequence, 0, 100);
  AddNote(*sequence, 50, 10);
  sequence->EndChange(token);
  EXPECT_EQ(events.count, 0);
  EXPECT_FALSE(sequence->IsModified());
  sequence->EndChange(token);
  EXPECT_EQ(events.count, 1);
  EXPECT_EQ(length.count, 1);
  EXPECT_TRUE(sequence->IsModified());
  // The flags of both insertions are gathered and remain readable after the announcement.
  EXPECT_EQ(sequence->GetChangeFlags() & (change_flags::kInserted | change_flags::kEndMoved | change_flags::kNotes),
            change_flags::kInserted | change_flags::kEndMoved | change_flags::kNotes);
  sequence->EndChange(token);  // unbalanced: ignored
  EXPECT_EQ(sequence->GetChangeDepth(), 0);
}

TEST_F(SequenceTest, DeletingSequenceRemovesItsUsesFromArrangements) {
  Owned<Project> root(new Project());
  auto* used = new Sequence(token);
  used->AttachChild(token, *root, nullptr);
  Track track{token};
  std::vector<Arrangement*> arrangements;
  for (int i = 0; i < 2; ++i) {
    auto* a = new Arrangement(token);
    a->AttachChild(token, *root, nullptr);
    auto* e = CreateEventOf<SourceEvent>();
    // Ties the event to the sequence it plays and to a track. The use counts and the track's own
    // event list checked below both come from such events.
    e->Set(0, 100, 0, 1.0, used, &track);
    EventEditScope scope(token, *a);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    // Gives the arrangement a history entry, so that an empty history afterwards proves it was
    // cleared.
    a->PerformAction(token, std::make_unique<NoOpItem>());
    arrangements.push_back(a);
  }
  EXPECT_EQ(used->GetUseCount(), 2);
  EXPECT_EQ(used->GetSourceUserCount(), 2);
  EXPECT_EQ(track.events.Count(), 2);
  used->Delete(token);
  for (Arrangement* a : arrangements) {
    // The events that played the sequence are gone from the arrangement and from the track, and
    // the end position falls back to 0.
    EXPECT_EQ(a->GetEventCount(), 0);
    EXPECT_EQ(a->GetEndPosition(), 0);
    EXPECT_TRUE(a->History().Empty());  // its actions could hold the deleted sequence's events
  }
  EXPECT_EQ(track.events.Count(), 0);
}

TEST_F(SequenceTest, DeletingAUsedObjectLeavesArrangementsWithoutUsesAlone) {
  // Both deletions that remove uses: a sequence played by a Seq event and a
  // parameter set by a Param event.
  struct Case {
    const char* what;
    DatabaseObject* (*make)(LockToken&);
    Event* (*use)(DatabaseObject*, TrackEventList*);
  };
  const Case cases[] = {
      {"sequence", [](LockToken& t) -> DatabaseObject* { return new Sequence(t); },
       [](DatabaseObject* used, TrackEventList* track) -> Event* {
         auto* e = CreateEventOf<SourceEvent>();
         e->Set(0, 100, 0, 1.0, used, track);
         return e;
       }},
      {"parameter", [](LockToken&) -> DatabaseObject* { return new Parameter(); },
       [](DatabaseObject* used, TrackEventList* track) -> Event* {
         auto* e = CreateEventOf<ParamEvent>();
         e->Set(0, 5, used, track);
         return e;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Track track{token};
    Owned<Project> root(new Project());
    auto* bystander = new Arrangement(token);  // walked first, uses nothing
    bystander->AttachChild(token, *root, nullptr);
    bystander->PerformAction(token, std::make_unique<NoOpItem>());
    // Leaves the entry undone, a state that would be lost if the history were cleared and which
    // the checks below can recognise.
    ASSERT_TRUE(bystander->History().Undo());
    auto* user = new Arrangement(token);
    user->AttachChild(token, *root, nullptr);
    DatabaseObject* used = c.make(token);
    used->AttachChild(token, *root, nullptr);
    {
      EventEditScope scope(token, *user);
      scope.Begin();
      scope.Insert(c.use(used, &track), nullptr);
      scope.Commit();
    }
    user->PerformAction(token, std::make_unique<NoOpItem>());
    // Attached after the histories were filled, so only signals caused by the deletion are
    // counted.
    SignalProbe bystanderHistory(bystander->History().Changed), userHistory(user->History().Changed);

    used->Delete(token);
    EXPECT_EQ(user->GetEventCount(), 0);
    EXPECT_TRUE(user->History().Empty());
    // At least one signal, since clearing may announce more than once.
    EXPECT_GE(userHistory.count, 1);
    // An arrangement that uses nothing of the deleted object keeps its history and hears nothing.
    EXPECT_EQ(bystanderHistory.count, 0);
    EXPECT_EQ(bystander->History().Count(), 1);
    EXPECT_EQ(bystander->History().FirstUndone(), bystander->History().First());  // still undone
    EXPECT_FALSE(bystander->History().Undo());  // nothing left to undo
  }
}

}  // namespace
