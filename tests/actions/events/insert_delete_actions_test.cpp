#include <gtest/gtest.h>

#include "actions/clones/clone_action.h"
#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "actions/events/template_action.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

using InsertDeleteTest = ActionTest;

TEST_F(InsertDeleteTest, NewEventNamesAndSelection) {
  struct Case {
    EventKind kind;
    const wchar_t* name;
  };
  for (const Case& c : {Case{EventKind::Marker, L"New marker"}, Case{EventKind::Tempo, L"New tempo event"},
                        Case{EventKind::Note, L"New event"}}) {
    const std::int32_t selectedBefore = arrangement->GetSelectedEventCount();
    auto* action = Perform(std::make_unique<NewEventAction>(CreateEvent(c.kind), false, true));
    EXPECT_EQ(action->GetName(), c.name);
    EXPECT_EQ(arrangement->GetSelectedEventCount(), selectedBefore + 1);
  }
  EXPECT_EQ(arrangement->GetEventCount(), 3);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->GetEventCount(), 2);
}

TEST_F(InsertDeleteTest, DeletingNoSelectionIsAnEmptyUndoStep) {
  Note(0, 10);
  auto* action = Perform(DeleteEventsAction::FromSelection(token, *arrangement, nullptr));
  EXPECT_TRUE(action->Events().empty());
  EXPECT_EQ(arrangement->GetEventCount(), 1);
  EXPECT_EQ(arrangement->History().Count(), 1);
}

TEST_F(InsertDeleteTest, UndoPutsEventsBackInTheirOrderAmongEqualPositions) {
  NoteEvent* a = Note(100, 10);
  NoteEvent* b = Note(100, 10, true);
  NoteEvent* c = Note(100, 10);
  Perform(DeleteEventsAction::FromSelection(token, *arrangement, nullptr));
  EXPECT_EQ(Events(), (std::vector<Event*>{a, c}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b, c}));
  EXPECT_EQ(arrangement->GetSelectedEventCount(), 1);
}

TEST_F(InsertDeleteTest, OnlyUserOfPrivateSoundTakesItOutAndBringsItBack) {
  auto* sound = NewChild<TestSound>();
  SoundEvent* e = SoundOn(0, 1000, sound, tracks[0]);
  Perform(DeleteEventsAction::FromEvent(e));
  EXPECT_EQ(arrangement->GetChildCount(), 0);
  EXPECT_EQ(arrangement->GetEventCount(), 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(sound->GetParent(), arrangement);
  EXPECT_EQ(e->Source(), sound);
  EXPECT_EQ(sound->GetUseCount(), 1);
  ASSERT_TRUE(Redo());
  arrangement->History().Clear();  // the done action deletes the event and the sound
  EXPECT_EQ(arrangement->GetChildCount(), 0);
}

TEST_F(InsertDeleteTest, SharedSourceStaysInTheTree) {
  auto* source = NewChild<Sequence>();
  SourceEvent* first = Seq(0, 100, source, tracks[0], true);
  Seq(200, 100, source, tracks[1]);
  auto* action = Perform(DeleteEventsAction::FromSelection(token, *arrangement, nullptr));
  EXPECT_EQ(source->GetParent(), arrangement);
  EXPECT_EQ(source->GetUseCount(), 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Redo());
  }
  EXPECT_FALSE(action->References()[0].take);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(first->Source(), source);
  EXPECT_EQ(source->GetUseCount(), 2);
}

TEST_F(InsertDeleteTest, SelectionOfOneTrack) {
  auto* source = NewChild<Sequence>();
  Seq(0, 100, source, tracks[0], true);
  SourceEvent* onSecond = Seq(0, 100, source, tracks[1], true);
  Perform(DeleteEventsAction::FromSelection(token, *arrangement, tracks[1]));
  ASSERT_EQ(arrangement->GetEventCount(), 1);
  EXPECT_NE(Events()[0], onSecond);
}

TEST_F(InsertDeleteTest, RecordedSoundLeavesAndReturnsWithItsEvent) {
  for (bool destroyUndone : {false, true}) {
    const std::int32_t events = arrangement->GetEventCount();
    const std::int32_t children = arrangement->GetChildCount();
    auto* sound = NewChild<TestSound>();
    auto* e = CreateEventOf<SoundEvent>();
    e->Init(0, 500, 0, sound, tracks[0]);
    Perform(std::make_unique<NewEventAction>(e, true, false));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(arrangement->GetChildCount(), children);
    EXPECT_EQ(arrangement->GetEventCount(), events);
    if (destroyUndone) {
      arrangement->History().Clear();  // frees the event and the held sound
      continue;
    }
    ASSERT_TRUE(Redo());
    EXPECT_EQ(sound->GetParent(), arrangement);
    EXPECT_EQ(e->Source(), sound);
    arrangement->History().Clear();
  }
}

TEST_F(InsertDeleteTest, NewEventsAndCutSelection) {
  std::vector<Event*> events;
  for (int i = 0; i < 3; ++i) {
    auto* e = CreateEventOf<NoteEvent>();
    e->position = 10 * i;
    e->length = 5;
    e->flags = i == 1 ? event_flags::kSelected : 0;
    events.push_back(e);
  }
  auto* added = Perform(std::make_unique<NewEventsAction>(events));
  EXPECT_EQ(added->GetName(), L"New events");
  EXPECT_EQ(Events(), events);
  auto* cut = Perform(std::make_unique<CutSelectedEventsAction>(token, *arrangement));
  EXPECT_EQ(cut->GetName(), L"Cut selected events");
  EXPECT_EQ(Events(), (std::vector<Event*>{events[0], events[2]}));
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->GetEventCount(), 0);
}

// New events that play a private source let go of it while undone, so an
// earlier step undone after them can still take the source out of the tree;
// redone, they play it again.
TEST_F(InsertDeleteTest, UndoneNewEventsLetGoOfAPrivateSource) {
  auto* shared = NewChild<Sequence>();
  SourceEvent* first = Seq(0, 100, shared, tracks[0]);
  Seq(200, 100, shared, tracks[1]);
  const std::int32_t children = arrangement->GetChildCount();
  Perform(CloneAction::FromList(token, *arrangement, {first}, false));
  auto* copy = static_cast<Sequence*>(first->Source());
  ASSERT_NE(copy, shared);
  auto* added = CreateEventOf<SourceEvent>();
  added->Set(400, 100, 0, 1.0, copy, tracks[0]);
  Perform(std::make_unique<NewEventsAction>(std::vector<Event*>{added}));
  EXPECT_EQ(copy->GetUseCount(), 2);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(copy->GetUseCount(), 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->GetChildCount(), children);
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(first->Source(), shared);

  ASSERT_TRUE(Redo());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(first->Source(), copy);
  EXPECT_EQ(added->Source(), copy);
  EXPECT_EQ(copy->GetUseCount(), 2);
  arrangement->History().Clear();
}

TEST_F(InsertDeleteTest, TemplateObjectsComeAndGoUnlessUsed) {
  auto owned = std::make_unique<TemplateAction>();
  TemplateAction* action = owned.get();
  auto* used = new Sequence(token);
  auto* unused = new Sequence(token);
  owned->Add(used);
  owned->Add(unused);
  Perform(std::move(owned));
  EXPECT_EQ(arrangement->GetChildCount(), 2);
  Seq(0, 10, used, tracks[0]);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(used->GetParent(), arrangement);  // an event plays it: it stays
  EXPECT_EQ(unused->GetParent(), nullptr);
  EXPECT_EQ(action->Entries()[1].object, unused);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(unused->GetParent(), arrangement);
  ASSERT_TRUE(Undo());
  arrangement->History().Clear();  // destroys the held object
  EXPECT_EQ(arrangement->GetChildCount(), 1);
}

}  // namespace
