#include "model/objects/database_object.h"

#include <gtest/gtest.h>

#include "model/objects/folder.h"
#include "model/objects/model_signals.h"
#include "model/objects/object_factory.h"
#include "model/sequences/sequence.h"
#include "model/project/project.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

class TreeTest : public ModelTest {
 protected:
  // project
  //   folder A
  //     sequence S1
  //     folder B
  //       sequence S2
  //   sequence S3
  TreeTest() {
    a = Attach(new Folder(), *project);
    s1 = Attach(new Sequence(token), *a);
    b = Attach(new Folder(), *a);
    s2 = Attach(new Sequence(token), *b);
    s3 = Attach(new Sequence(token), *project);
  }
  template <class T>
  T* Attach(T* child, DatabaseObject& parent) {
    EXPECT_TRUE(child->AttachChild(token, parent, nullptr));
    return child;
  }
  // Checks the count and mask invariants over the whole tree.
  static void ExpectSummaries(const DatabaseObject& o) {
    int descendants = 0;
    TypeMask mask;
    for (DatabaseObject* c = o.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
      ExpectSummaries(*c);
      descendants += c->GetDescendantCount() + 1;
      mask = mask | c->GetTypeMaskWithSelf();
      EXPECT_EQ(c->GetParent(), &o);
    }
    EXPECT_EQ(o.GetDescendantCount(), descendants) << "below " << &o;
    EXPECT_EQ(o.GetTypeMask(), mask);
  }

  Owned<Project> project{new Project()};
  Folder *a, *b;
  Sequence *s1, *s2, *s3;
};

TEST_F(TreeTest, AttachKeepsCountsAndMasks) {
  ExpectSummaries(*project);
  EXPECT_EQ(project->GetDescendantCount(), 5);
  EXPECT_EQ(project->GetTypeMask(), TypeMask::Of(ObjectType::Folder, ObjectType::Sequence));
  EXPECT_EQ(project->GetChildCount(), 2);
  EXPECT_FALSE(project->GetTypeMask().Meets(TypeMask::Of(ObjectType::Project)));
}

TEST_F(TreeTest, AttachBeforeItselfChangesNothing) {
  EXPECT_FALSE(s1->AttachChild(token, *a, s1));
  EXPECT_EQ(a->GetFirstChild(), s1);
  ExpectSummaries(*project);
}

TEST_F(TreeTest, MoveWithinParentKeepsCountsButMarksAndSignals) {
  project->MarkModified(token, false);
  SignalProbe subtree(project->SubtreeChanged);
  s1->SetLayoutPosition(token, 3, 4);  // parent does not lay out: ignored on attach
  EXPECT_TRUE(s1->AttachChild(token, *a, nullptr));
  EXPECT_EQ(a->GetLastChild(), s1);
  EXPECT_EQ(a->GetDescendantCount(), 3);
  EXPECT_TRUE(a->IsModified());
  EXPECT_TRUE(project->IsModified());
  EXPECT_EQ(subtree.count, 1);
  EXPECT_EQ(s1->GetLayoutX(), -1);
  EXPECT_EQ(s1->GetLayoutY(), -1);
}

TEST_F(TreeTest, DetachClearsMaskBitsUpToFirstUnchangedAncestor) {
  SignalProbe detached(s2->Detached);
  s2->Detach(token);
  Owned<Sequence> detachedS2(s2);
  EXPECT_TRUE(b->GetTypeMask().Empty());
  EXPECT_EQ(a->GetTypeMask(), TypeMask::Of(ObjectType::Folder, ObjectType::Sequence));  // S1 still there
  EXPECT_EQ(detached.count, 1);
  EXPECT_EQ(s2->GetParent(), nullptr);
  ExpectSummaries(*project);
  s1->Detach(token);
  Owned<Sequence> detached1(s1);
  EXPECT_EQ(a->GetTypeMask(), TypeMask::Of(ObjectType::Folder));
  EXPECT_EQ(project->GetTypeMask(), TypeMask::Of(ObjectType::Folder, ObjectType::Sequence));  // S3
  ExpectSummaries(*project);
}

TEST_F(TreeTest, DissolveMovesChildrenIntoPlace) {
  a->Dissolve(token);
  std::vector<DatabaseObject*> order;
  for (DatabaseObject* c = project->GetFirstChild(); c != nullptr; c = c->NextSibling()) order.push_back(c);
  EXPECT_EQ(order, (std::vector<DatabaseObject*>{s1, b, s3}));
  ExpectSummaries(*project);
}

TEST_F(TreeTest, DeleteAndPruneRemovesEmptiedFolders) {
  s2->DeleteAndPrune(token);  // B empty -> deleted; A still holds S1
  EXPECT_EQ(a->GetChildCount(), 1);
  ExpectSummaries(*project);
  s1->DeleteAndPrune(token);  // A empty -> deleted; the project is no folder
  EXPECT_EQ(project->GetChildCount(), 1);
  EXPECT_EQ(project->GetFirstChild(), s3);
  ExpectSummaries(*project);
}

TEST_F(TreeTest, DissolveAndPruneOfOnlyObjectInNestedFolders) {
  Folder* c = Attach(new Folder(), *s3->GetParent());
  Folder* d = Attach(new Folder(), *c);
  Sequence* only = Attach(new Sequence(token), *d);
  only->DissolveAndPrune(token);
  EXPECT_EQ(project->GetChildCount(), 2);  // C and D gone
  ExpectSummaries(*project);
}

TEST_F(TreeTest, FindFirstAndNextWalkPreOrderAndPrune) {
  std::vector<DatabaseObject*> found;
  for (DatabaseObject* o = project->FindFirst(ObjectType::Sequence); o; o = DatabaseObject::FindNext(project.get(), o))
    found.push_back(o);
  EXPECT_EQ(found, (std::vector<DatabaseObject*>{s1, s2, s3}));
  EXPECT_EQ(project->FindFirst(ObjectType::Folder), a);
  EXPECT_EQ(DatabaseObject::FindNext(project.get(), a), b);
  EXPECT_EQ(project->FindFirst(ObjectType::Sound), nullptr);
  EXPECT_EQ(s1->FindFirst(ObjectType::Sequence), nullptr);  // no children; never itself
  EXPECT_EQ(a->FindFirst(ObjectType::Folder), b);           // never itself
  EXPECT_EQ(project->FindLast(ObjectType::Folder), b);
  EXPECT_EQ(project->FindLast(ObjectType::Sequence), s3);
  // A subtree whose mask has no sequence is not entered: B without S2.
  s2->Delete(token);
  EXPECT_EQ(DatabaseObject::FindNext(project.get(), s1), s3);
}

TEST_F(TreeTest, PreOrderStepsBothWays) {
  std::vector<DatabaseObject*> forward;
  for (DatabaseObject* o = project->GetFirstChild(); o; o = DatabaseObject::NextInPreOrder(project.get(), o))
    forward.push_back(o);
  EXPECT_EQ(forward, (std::vector<DatabaseObject*>{a, s1, b, s2, s3}));
  std::vector<DatabaseObject*> backward;
  for (DatabaseObject* o = s3; o; o = DatabaseObject::PreviousInPreOrder(project.get(), o)) backward.push_back(o);
  EXPECT_EQ(backward, (std::vector<DatabaseObject*>{s3, s2, b, s1, a}));
}

TEST_F(TreeTest, FindByIdChecksOwnIdFirst) {
  EXPECT_EQ(project->FindSequenceById(s2->GetId()), s2);
  EXPECT_EQ(project->FindSequenceById(b->GetId()), nullptr);
  // Own id matches but the type differs: nothing, and no search below.
  EXPECT_EQ(a->FindById(a->GetId(), ObjectType::Sequence), nullptr);
  EXPECT_EQ(s2->FindEnclosingDeviceDefinition(), nullptr);
  EXPECT_EQ(project->FindFirstChildFolder(), a);
  EXPECT_EQ(s1->GetProject(), project.get());
}

TEST_F(TreeTest, ModifiedFlagsPropagateUpAndClearDown) {
  project->MarkModified(token, false);
  for (DatabaseObject* o : std::vector<DatabaseObject*>{project.get(), a, b, s1, s2, s3}) EXPECT_FALSE(o->IsModified());
  SignalProbe s2Modified(s2->ModifiedChanged), s1Modified(s1->ModifiedChanged),
      projectModified(project->ModifiedChanged);
  s2->SetNote(token, L"x");
  EXPECT_TRUE(b->IsModified());
  EXPECT_TRUE(a->IsModified());
  EXPECT_TRUE(project->IsModified());
  EXPECT_FALSE(s1->IsModified());
  project->MarkModified(token, false);
  EXPECT_FALSE(s2->IsModified());
  EXPECT_EQ(projectModified.count, 2);  // set, cleared
  EXPECT_EQ(s1Modified.count, 0);       // was clear: not visited
  EXPECT_EQ(s2Modified.count, 3);       // set, note, cleared
}

TEST_F(TreeTest, SetNameSignalsOnlyOnChange) {
  SignalProbe names(s1->NameChanged), changed(s1->Changed);
  s1->SetName(token, L"Bass");
  s1->SetName(token, L"Bass");
  EXPECT_EQ(names.count, 1);
  EXPECT_EQ(changed.count, 1);
  EXPECT_LT(names.order, changed.order);
}

TEST_F(TreeTest, LayoutPositionSignalsParent) {
  a->SetLaysOutChildren(true);
  s1->AttachChild(token, *a, b);
  project->MarkModified(token, false);
  SignalProbe layout(a->LayoutChanged);
  s1->SetLayoutPosition(token, 10, 20);
  EXPECT_EQ(layout.count, 1);
  EXPECT_TRUE(a->IsModified());
  EXPECT_FALSE(s1->IsModified());
  s1->AttachChild(token, *a, b);  // a parent that lays out keeps the position
  EXPECT_EQ(s1->GetLayoutX(), 10);
}

TEST_F(TreeTest, CollapsingDeselectsVisibleDescendants) {
  const int view = 0;
  EXPECT_FALSE(a->SetExpanded(&view, false));
  EXPECT_TRUE(a->SetExpanded(&view, true));
  EXPECT_TRUE(b->SetExpanded(&view, true));
  EXPECT_TRUE(s2->SetSelected(token, &view, true));
  EXPECT_TRUE(s1->SetSelected(token, &view, true));
  const TypeMask all(0xFFFFFFFFu);
  std::vector<DatabaseObject*> rows;
  for (DatabaseObject* o = a; o; o = DatabaseObject::NextVisible(project.get(), &view, o, all)) rows.push_back(o);
  EXPECT_EQ(rows, (std::vector<DatabaseObject*>{a, s1, b, s2, s3}));
  EXPECT_TRUE(a->SetExpanded(&view, false));
  EXPECT_FALSE(s1->IsSelected(&view));
  EXPECT_FALSE(s2->IsSelected(&view));
  EXPECT_EQ(DatabaseObject::NextVisible(project.get(), &view, a, all), s3);
  EXPECT_EQ(DatabaseObject::NextVisible(project.get(), &view, a, TypeMask::Of(ObjectType::Folder)), nullptr);
}

TEST(ObjectIdTest, CounterSkipsZero) {
  SetNextObjectIdForTest(-1);
  EXPECT_EQ(NextObjectId(), -1);
  EXPECT_EQ(NextObjectId(), 1);
  Folder f;
  EXPECT_NE(f.GetId(), 0);
}

TEST(NumberedNameTest, Cases) {
  struct Case {
    const wchar_t* name;
    int index;
    bool firstDigits;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"Mono #2", 4, false, L"Mono #5"}, {L"Bus 1", 2, true, L"Bus 3"},   {L"Bus 1", 2, false, L"Bus 1"},
      {L"A#B3", 0, true, L"A#B1"},        {L"A#B3", 0, false, L"A#B3"},    {L"7 up #12x", 0, true, L"7 up #1x"},
      {L"Out 1-2", 9, true, L"Out 10-2"}, {L"plain", 3, true, L"plain"},   {L"#", 0, true, L"#"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberedName(c.name, c.index, c.firstDigits), c.expected) << c.name;
}

TEST_F(ModelTest, FactoryMakesKnownTypesOnly) {
  auto folder = ObjectFactory::Create(token, 1);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->GetType(), ObjectType::Folder);
  EXPECT_EQ(folder->GetName(), L"New folder");
  auto sequence = ObjectFactory::Create(token, 2);
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->GetName(), L"New sequence");
  EXPECT_EQ(ObjectFactory::Create(token, 9), nullptr);
  EXPECT_EQ(ObjectFactory::Create(token, -1), nullptr);
  folder->SetName(token, L"Drums");
  auto copy = ObjectFactory::Copy(token, folder.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), L"Drums");
  EXPECT_NE(copy->GetId(), folder->GetId());
  EXPECT_TRUE(copy->IsModified());
  EXPECT_EQ(ObjectFactory::Copy(token, nullptr), nullptr);
}

TEST_F(ModelTest, ModelSignalsExistBetweenCreateAndDestroy) {
  ModelSignals::Destroy();
  ModelSignals::Emit(&ModelSignals::EventsEdited);  // nothing to emit: no crash
  ModelSignals::Create();
  {
    SignalProbe edited(ModelSignals::Get()->EventsEdited);
    ModelSignals::Emit(&ModelSignals::EventsEdited);
    EXPECT_EQ(edited.count, 1);
  }
  ModelSignals::Destroy();
}

}  // namespace
