/*
 * Events that play a sequence are removed and restored, to see what happens to the sequences
 * behind them. A small action records the references when it is built, takes events and private
 * sources out on redo, and puts them back on undo. A source that sits directly under the
 * arrangement and has no other user travels with the action, which owns it in the meantime; others
 * stay in the tree. The tests follow that ownership through undo, redo and the destruction of the
 * action.
 */
#include "actions/object_list_action.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/project/project.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Removes the given Seq events on redo (taking private sources) and puts
// sources and events back on undo, the way the deleting actions do.
class RemoveSourcesAction : public ObjectListAction {
 public:
  // References are collected while the events are still in the arrangement and linked to their
  // sources; redo works from this record.
  explicit RemoveSourcesAction(const std::vector<Event*>& events) : events_(events) { CollectReferences(events); }
  bool DoRedo(LockToken& token, Sequence& owner) override {
    EventEditScope scope(token, owner);
    scope.Begin();
    TakeReferencedEvents(scope);
    scope.Commit();
    return true;
  }
  bool DoUndo(LockToken& token, Sequence& owner) override {
    // Kept sources have to be back in the tree before the events are relinked, or RelinkSource
    // would have nothing to link them to.
    RestoreKeptObjects(token, owner);
    EventEditScope scope(token, owner);
    scope.Begin();
    Event* previous = nullptr;
    for (Event* e : events_) {
      // Each event is inserted with the one before it as its predecessor, so the events return in
      // the order of the list.
      scope.Insert(e, previous);
      scope.RelinkSource(e);
      previous = e;
    }
    scope.Commit();
    return true;
  }
  // Ownership follows the state of the action: while it is done, the removed events are its own to
  // delete; once undone, they belong to the arrangement again, and deleting them here would free
  // them twice.
  ~RemoveSourcesAction() override {
    if (!IsDone()) return;
    for (Event* e : events_) Event::Delete(e, true);  // removed events belong to a done action
  }

 private:
  std::vector<Event*> events_;
};

class ObjectListActionTest : public ModelTest {
 protected:
  ObjectListActionTest() { arrangement->AttachChild(token, *project, nullptr); }
  // The event is inserted through an edit scope of its own and not through the history, so the
  // removal is the only step there to undo.
  SourceEvent* AddSeq(Sequence* source, std::int64_t position) {
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(position, 100, 0, 1.0, source, &track);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  // The parent matters: a sequence directly under the arrangement can be private to it, one under
  // the project cannot.
  Sequence* NewSource(DatabaseObject& parent) {
    auto* s = new Sequence(token);
    s->AttachChild(token, parent, nullptr);
    return s;
  }

  // Declared before the project and so destroyed after it, because the events in the arrangement
  // point to this track.
  Track track{token};
  Owned<Project> project{new Project()};
  Arrangement* arrangement = new Arrangement(token);
};

TEST_F(ObjectListActionTest, PrivateSourceIsKeptAndRestoredBeforeItsEvent) {
  Sequence* privateSource = NewSource(*arrangement);
  SourceEvent* e = AddSeq(privateSource, 0);
  const std::int32_t sourceId = privateSource->GetId();
  arrangement->PerformAction(token, std::make_unique<RemoveSourcesAction>(std::vector<Event*>{e}));
  auto* action = static_cast<RemoveSourcesAction*>(arrangement->History().Last());
  EXPECT_EQ(arrangement->GetEventCount(), 0);
  EXPECT_EQ(arrangement->GetChildCount(), 0);
  ASSERT_EQ(action->KeptObjects().size(), 1u);
  EXPECT_EQ(e->Source(), nullptr);
  // The pointer is cleared but the id stays, which is what still names the source while it is out
  // of the tree.
  EXPECT_EQ(e->sourceId, static_cast<std::uint32_t>(sourceId));

  EXPECT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(arrangement->GetChildCount(), 1);
  EXPECT_EQ(e->Source(), privateSource);
  EXPECT_EQ(privateSource->GetUseCount(), 1);
  // Undo hands the source back to the tree, so the action must no longer hold it; otherwise both
  // would own it. Redo then takes it once more.
  EXPECT_TRUE(action->KeptObjects().empty());
  EXPECT_TRUE(arrangement->History().Redo());
  EXPECT_EQ(action->KeptObjects().size(), 1u);
}

TEST_F(ObjectListActionTest, SharedOrOutsideSourcesStayInTheTree) {
  Sequence* outside = NewSource(*project);     // not directly under the arrangement
  Sequence* shared = NewSource(*arrangement);  // used by two events
  SourceEvent* a = AddSeq(outside, 0);
  SourceEvent* b = AddSeq(shared, 100);
  // This third event is not removed, so the shared sequence still has a user afterwards.
  AddSeq(shared, 200);
  arrangement->PerformAction(token, std::make_unique<RemoveSourcesAction>(std::vector<Event*>{a, b}));
  auto* action = static_cast<RemoveSourcesAction*>(arrangement->History().Last());
  EXPECT_TRUE(action->KeptObjects().empty());
  for (const auto& ref : action->References()) EXPECT_FALSE(ref.take);
  EXPECT_EQ(a->Source(), outside);  // not private: keeps its source
  EXPECT_EQ(b->Source(), nullptr);  // private but shared: released only
  EXPECT_EQ(shared->GetParent(), arrangement);
}

TEST_F(ObjectListActionTest, DestroyedActionDeletesKeptObjects) {
  Sequence* privateSource = NewSource(*arrangement);
  SourceEvent* e = AddSeq(privateSource, 0);
  {
    auto action = std::make_unique<RemoveSourcesAction>(std::vector<Event*>{e});
    EXPECT_TRUE(action->Redo(*arrangement));
    // Redo is called here without the history, so the done state is set by hand. Without it the
    // destructor would return early and leave the removed event undeleted.
    action->SetDone(true);
    EXPECT_EQ(action->KeptObjects().size(), 1u);
  }  // deletes the kept sequence and the removed event
  EXPECT_EQ(arrangement->GetChildCount(), 0);
  EXPECT_EQ(arrangement->GetEventCount(), 0);
}

}  // namespace
