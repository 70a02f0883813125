/*
 * Checks what pasting and inserting clipboard events does to an arrangement, and that undo and
 * redo restore the state on either side. The tests place events, copy them to the fixture's
 * clipboard, build a paste or insert action and compare positions, track rows, spans or record
 * pointers with lists worked out by hand. A derived fixture fills the clipboard from a second
 * project, where the sequence the events play has to be brought over as well. The actions work out
 * their new events on construction, so some tests inspect them without performing anything.
 */
#include <gtest/gtest.h>

#include "actions/segments/insert_events_action.h"
#include "actions/segments/paste_events_action.h"
#include "model/copying/object_clipboard.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

class PasteTest : public ActionTest {
 protected:
  // Copies the events to the clipboard with the anchor row, then unselects them.
  void Copy(const std::vector<Event*>& events, std::int32_t anchor) {
    for (Event* e : events) Select(e);
    clipboard.CopySelectedEvents(token, *arrangement, anchor);
    for (Event* e : events) Select(e, false);
  }
  // {position, track row (-1 for none)} of every event of the list.
  std::vector<std::pair<std::int64_t, int>> Placed() const {
    std::vector<std::pair<std::int64_t, int>> placed;
    for (Event* e : Events()) {
      const TrackEventList* t = e->GetTrack();
      placed.push_back({e->position, t != nullptr ? t->trackIndex : -1});
    }
    return placed;
  }

  // Filled once per test and then only read, so one copy serves a whole loop of pastes.
  ObjectClipboard clipboard;
};

using Placement = std::vector<std::pair<std::int64_t, int>>;

TEST_F(PasteTest, PasteShiftsPositionsAndTrackRows) {
  auto* riff = NewChild<Sequence>();
  Event* a = Seq(10, 5, riff, tracks[0]);
  Event* b = Seq(20, 5, riff, tracks[1]);
  Event* m = Marker(30);
  Copy({a, b, m}, 0);
  const Placement original = Placed();
  // Taken after the copy, so the comparison at the end of each round sees just what the paste
  // added and gave back.
  const std::int32_t uses = riff->GetUseCount();
  struct Case {
    std::int64_t position;
    std::int32_t target;
    Placement pasted;  // the new events only
  };
  // The earliest copied event lands on the paste position and the others keep their distance: 10,
  // 20 and 30 pasted at 100 give 100, 110 and 120. Rows shift by target minus anchor, here 0, so
  // target 1 turns rows 0 and 1 into 1 and 2. An event whose row or position falls outside is
  // dropped alone, while the marker has no row to lose.
  const Case cases[] = {
      {100, 0, {{100, 0}, {110, 1}, {120, -1}}},
      {100, 1, {{100, 1}, {110, 2}, {120, -1}}},
      {100, 2, {{100, 2}, {120, -1}}},   // the second row lies past the last track
      {100, -1, {{110, 0}, {120, -1}}},  // the first row lies before the first track
      {-5, 0, {{5, 1}, {15, -1}}},       // the first event would start before 0
  };
  for (const Case& c : cases) {
    auto* paste = Perform(std::make_unique<PasteEventsAction>(token, clipboard, *arrangement, c.position, c.target));
    EXPECT_EQ(paste->GetName(), L"Paste events");
    Placement pasted;
    for (Event* e : paste->NewEvents())
      pasted.push_back({e->position, e->GetTrack() != nullptr ? e->GetTrack()->trackIndex : -1});
    EXPECT_EQ(pasted, c.pasted) << c.position << "/" << c.target;
    EXPECT_EQ(arrangement->GetEventCount(), static_cast<std::int32_t>(original.size() + c.pasted.size()));
    const Placement after = Placed();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Placed(), original);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Placed(), after);
    // Leaves the paste undone, so the next case starts from the three original events again.
    ASSERT_TRUE(Undo());
    // The undone paste could still be redone, but its events must not count as uses of riff while
    // they are out of the arrangement.
    EXPECT_EQ(riff->GetUseCount(), uses);
  }
}

TEST_F(PasteTest, OnlyKindsTheOwnerHoldsArePasted) {
  auto* riff = NewChild<Sequence>();
  auto* notes = NewChild<Sequence>();  // a note sequence
  auto* curve = NewChild<Sequence>();
  curve->SetKind(SequenceKind::Curve);
  Event* seq = Seq(0, 5, riff, tracks[0]);
  Event* note = Note(2, 4);
  Event* marker = Marker(3);
  // Selected and copied like the others, yet it appears in none of the expected lists, not even
  // for the arrangement, which does take Seq events.
  auto* orphan = CreateEventOf<SourceEvent>();  // plays nothing
  orphan->Set(4, 5, 0, 1.0, nullptr, tracks[0]);
  Put(orphan);
  Copy({seq, note, marker, orphan}, 0);
  struct Case {
    Sequence* owner;
    std::vector<EventKind> kinds;
  };
  const Case cases[] = {
      {arrangement, {EventKind::Seq, EventKind::Marker}},
      {notes, {EventKind::Note, EventKind::Marker}},
      {curve, {EventKind::Marker}},
  };
  for (const Case& c : cases) {
    // Built but never performed: the choice by owner is made in the constructor, so the owner's
    // contents stay as they are from case to case.
    PasteEventsAction paste(token, clipboard, *c.owner, 50, 0);
    std::vector<EventKind> kinds;
    for (Event* e : paste.NewEvents()) kinds.push_back(e->Kind());
    EXPECT_EQ(kinds, c.kinds);
  }
}

TEST_F(PasteTest, InsertPushesLaterEventsBackAndSplitsWhatReachesOver) {
  auto* riff = NewChild<Sequence>();
  Event* copied = Seq(0, 8, riff, tracks[0]);
  // The copied event runs from 0 to 8, so the insert at 40 opens a gap of 8 that ends at 48.
  Copy({copied}, 0);
  Note(30, 20);                                  // reaches over: grows
  auto* split = Seq(35, 10, riff, tracks[1]);   // reaches over: head and tail
  Marker(60);                                    // later: moves
  Note(40, 2);                                   // at the point: moves
  // Keeps the pointers as well as the spans, because undo has to bring back the cut records and
  // not equal copies of them.
  const std::vector<Event*> original = Events();
  const SpanList before = Spans();
  auto* insert = Perform(std::make_unique<InsertEventsAction>(token, clipboard, *arrangement, 40, 0));
  EXPECT_EQ(insert->GetName(), L"Insert events");
  EXPECT_EQ(insert->SegmentLength(), 8);
  // The note at 30 grows from 20 to 28. The Seq event 35 to 45 becomes a head of 5 at 35 and a
  // tail of 5 at 48, the note at 40 moves to 48 and the marker at 60 to 68.
  const SpanList after{{0, 8}, {30, 28}, {35, 5}, {40, 8}, {48, 2}, {48, 5}, {68, 0}};
  EXPECT_EQ(Spans(), after);
  // Two events reach over the point but three replacements result: the grown note, then the head
  // and the tail of the split event.
  ASSERT_EQ(insert->Replacements().size(), 3u);
  // The head plays the first 5 units (40 - 35), so the tail must start 5 further into the source.
  EXPECT_EQ(static_cast<SourceEvent*>(insert->Replacements()[2])->sourceOffset, 5);
  EXPECT_EQ(insert->Cut().size(), 2u);
  EXPECT_EQ(insert->Cut()[1], split);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), original);  // the records themselves, in their order
  EXPECT_EQ(Spans(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Spans(), after);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), original);
}

TEST_F(PasteTest, InsertUndoLeavesAnEventPastedAtTheGapEndWhereItWas) {
  Marker(0);
  // The tempo event sits at 6, just where the 6 long marker ends, so pasted at 50 it lands on 56,
  // the end of the gap. Undo must not take it for an event that the insert had pushed back.
  auto* tempo = CreateEventOf<TempoEvent>();  // no extent: ends where it starts
  tempo->Set(6, 4, 4, 1200000);
  Put(tempo);
  Marker(0, 6);
  Copy(Events(), 0);
  // The clipboard still yields three events after this, so it does not depend on the copied
  // records staying in the arrangement.
  ClearEvents();
  Marker(100);
  auto* insert = Perform(std::make_unique<InsertEventsAction>(token, clipboard, *arrangement, 50, 0));
  ASSERT_EQ(insert->NewEvents().size(), 3u);
  const SpanList after = Spans();
  // Goes round twice, since a wrong shift in one undo would show up in the positions of the
  // following redo.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Spans(), (SpanList{{100, 0}}));
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Spans(), after);
  }
  EXPECT_EQ(insert->NewEvents()[2]->position, 56);
}

// The clipboard was filled from another open project.
class PasteFromOtherProjectTest : public PasteTest {
 protected:
  // Builds an arrangement with one track and a sequence in the other project, then copies two
  // events that both play that sequence, at 0 and 20.
  PasteFromOtherProjectTest() {
    auto* there = new Arrangement(token);
    there->AttachChild(token, *other, nullptr);
    auto* track = new Track(token);
    there->AddTrack(token, track, nullptr);
    there->RebuildTrackStructure(token);
    auto* riff = new Sequence(token);
    riff->AttachChild(token, *other, nullptr);
    riff->SetName(token, L"Riff");
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(0, 10, 0, 1.0, riff, track);
    // Set before the clone is taken, so that both events are selected when the clipboard collects
    // them.
    e->flags |= event_flags::kSelected;
    EventEditScope scope(token, *there);
    scope.Begin();
    scope.Insert(e, nullptr);
    auto* twice = static_cast<SourceEvent*>(Event::Clone(e));
    twice->position = 20;
    scope.Insert(twice, nullptr);
    scope.Commit();
    clipboard.CopySelectedEvents(token, *there, 0);
  }
  // Initialized before the constructor body runs, which attaches objects to it.
  Owned<Project> other{new Project};
};

TEST_F(PasteFromOtherProjectTest, SourcesAreBroughtInOnceAndLeaveOnUndoUnlessUsed) {
  ASSERT_EQ(clipboard.GetSourceProject(), other.get());
  for (bool usedElsewhere : {false, true}) {
    const std::int32_t children = arrangement->GetChildCount();
    auto* paste = Perform(std::make_unique<PasteEventsAction>(token, clipboard, *arrangement, 0, 1));
    ASSERT_EQ(paste->BroughtIn().size(), 1u);
    DatabaseObject* copy = paste->BroughtIn()[0];
    EXPECT_EQ(copy->GetParent(), arrangement);
    EXPECT_EQ(copy->GetName(), L"Riff");
    // Two pasted events share the single copy, which is what shows that the source was brought in
    // once and not per event.
    EXPECT_EQ(copy->GetUseCount(), 2);
    ASSERT_EQ(paste->NewEvents().size(), 2u);
    for (Event* e : paste->NewEvents()) EXPECT_EQ(e->GetSource(), copy);
    // In the second round an event outside the paste plays the copy too, so undo can no longer
    // take it away.
    Event* user = usedElsewhere ? Seq(200, 5, copy, tracks[2]) : nullptr;
    ASSERT_TRUE(Undo());
    EXPECT_EQ(arrangement->GetEventCount(), usedElsewhere ? 1 : 0);
    if (usedElsewhere) {
      // The emptied entry keeps its place in the list, and the redo below still finds the copy
      // through its events.
      EXPECT_EQ(paste->BroughtIn()[0], nullptr);  // stays for good
      EXPECT_EQ(copy->GetParent(), arrangement);
      EXPECT_TRUE(paste->KeptObjects().empty());
    } else {
      // Out of the arrangement, the copy is held by the undone action, ready for the redo.
      EXPECT_EQ(paste->KeptObjects(), std::vector<DatabaseObject*>{copy});
      EXPECT_EQ(copy->GetParent(), nullptr);
      EXPECT_EQ(arrangement->GetChildCount(), children);
    }
    ASSERT_TRUE(Redo());
    EXPECT_EQ(copy->GetParent(), arrangement);
    for (Event* e : paste->NewEvents()) EXPECT_EQ(e->GetSource(), copy);
    ASSERT_TRUE(Undo());
    if (user != nullptr) {
      ClearEvents();
      arrangement->History().Clear();
    }
  }
}

TEST_F(PasteFromOtherProjectTest, AnUnperformedPasteLeavesTheProjectAsItWas) {
  const std::int32_t children = arrangement->GetChildCount();
  {
    PasteEventsAction paste(token, clipboard, *arrangement, 0, 0);
    // The constructor has already made the copy of the source, but holds it itself and adds no
    // child to the arrangement.
    EXPECT_EQ(paste.KeptObjects().size(), 1u);
    EXPECT_EQ(arrangement->GetChildCount(), children);
  }
  EXPECT_EQ(arrangement->GetChildCount(), children);
}

}  // namespace
