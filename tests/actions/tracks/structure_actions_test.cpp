/*
 * Runs the actions that add, move, delete, cut and duplicate tracks and checks the order and
 * levels they leave behind. A table row gives a starting layout, a function that makes the action,
 * the layout expected after it and the action's name; one parameterised test takes the rows
 * through perform, undo and redo. A second fixture checks where the focus goes when its track is
 * removed and that undo gives it back.
 */
#include <gtest/gtest.h>

#include "actions/tracks/copied_tracks_action.h"
#include "actions/tracks/delete_track_actions.h"
#include "actions/tracks/move_track_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

// Declared ahead because the two types need each other: StructureCase holds a function that takes
// a StructureTest, and StructureTest has StructureCase as its parameter type.
class StructureTest;

struct StructureCase {
  const char* what;
  const char* layout;
  // The action is made by a function since its tracks exist only once Build has run. It is a plain
  // function pointer, so the lambdas in the table can't capture and get the fixture as their
  // argument.
  std::unique_ptr<EditAction> (*make)(StructureTest&);
  const char* after;
  const wchar_t* name;
};

// The table's lambdas and NewParent are not members of the fixture, so the protected helpers they
// use are made public here.
class StructureTest : public TrackActionTest, public ::testing::WithParamInterface<StructureCase> {
 public:
  using TrackActionTest::Named;
  using TrackActionTest::NewNamed;
  LockToken& Token() { return token; }
  Arrangement& Arr() { return *arrangement; }
};

TEST_P(StructureTest, PerformsAndUndoesToTheSameOrderAndLevels) {
  const StructureCase& c = GetParam();
  Build(c.layout);
  // The make function runs before ExpectRoundTrip notes the layout to return to, so flags set
  // while making the action belong to the starting state and are not expected to be undone.
  ExpectRoundTrip(c.make(*this), c.after);
  // The round trip ends with a redo, so the action is again the last one in the history when its
  // name is read.
  EXPECT_EQ(LastName(), c.name) << c.what;
}

// The new parent gets the child's level before the action is made. With "A0 B1 C2 D1" and child B,
// N takes level 1, B and C go down to 2 and 3, and D stays beside N at 1.
std::unique_ptr<EditAction> NewParent(StructureTest& t, char child) {
  Track* parent = t.NewNamed('N');
  parent->SetLevel(t.Token(), t.Named(child)->GetLevel());
  return std::make_unique<NewParentTrackAction>(t.Token(), parent, t.Named(child));
}

const StructureCase kCases[] = {
    {"new track at an insertion point", "A0 B0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<NewTrackAction>(t.NewNamed('N'), t.Named('B')); }, "A0 N0 B0",
     L"New 'N' track"},
    {"new parent takes the child's subtree down", "A0 B1 C2 D1",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return NewParent(t, 'B'); }, "A0 N1 B2 C3 D1", L"New parent track"},
    {"effect track above a track", "A0 B0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> {
       // The case gives the new track no name of its own, so the expected layout shows the '<'
       // with which its name begins.
       return std::make_unique<NewEffectTrackAction>(t.Token(), t.Arr(), nullptr, t.Named('A'));
     },
     "<0 A1 B0", L"New effect track"},
    {"group over a range down to the last track's deepest child", "A0 B0 C1 D0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> {
       // The range ends at B, but B's child C goes into the group too: A, B and C each go one
       // level down, while D stays at 0.
       return std::make_unique<MoveToNewGroupAction>(t.Token(), t.NewNamed('G'), t.Named('A'), t.Named('B'));
     },
     "G0 A1 B1 C2 D0", L"Move to new group"},
    {"delete one track: its children move up", "A0 B1 C1 D0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<DeleteTrackAction>(t.Token(), t.Named('A')); }, "B0 C0 D0",
     L"Delete track"},
    {"cut track", "A0 B0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<CutTrackAction>(t.Token(), t.Named('B')); }, "A0", L"Cut track"},
    {"delete a group with its subtree", "A0 B1 C2 D0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<DeleteTrackGroupAction>(t.Token(), t.Named('A')); }, "D0",
     L"Delete track group"},
    {"cut a group", "A0 B1 C0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<CutTrackGroupAction>(t.Token(), t.Named('A')); }, "C0",
     L"Cut track group"},
    {"move a track in place one level down", "A0 B0 C0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<MoveTrackAction>(t.Named('B'), t.Named('B'), 1, false); },
     "A0 B1 C0", L"Move track"},
    {"a level change held at level 0 is undone to the level the track had", "A0 B1 C0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<MoveTrackAction>(t.Named('B'), t.Named('B'), -2, false); },
     "A0 B0 C0", L"Move track"},
    {"move a block with its children in place", "A0 B0 C1 D0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<MoveTrackAction>(t.Named('B'), t.Named('C'), 1, true); },
     "A0 B1 C2 D0", L"Move track group"},
    {"move a block to the top", "A0 B0 C1 D0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<MoveTrackAction>(t.Named('B'), t.Named('A'), 0, true); },
     "B0 C1 A0 D0", L"Move track group"},
    {"move a block to the end", "A0 B1 C0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<MoveTrackAction>(t.Named('A'), nullptr, 0, true); }, "C0 A0 B1",
     L"Move track group"},
    {"children out of a group; leading parameter tracks stay", "G0 P1 A1 B2 C0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> {
       // P leads the children of G, so with this flag it keeps level 1 while A and B rise from 1
       // and 2 to 0 and 1.
       t.Named('P')->SetParameterTrack(t.Token(), true);
       return std::make_unique<MoveChildTracksOutOfGroupAction>(t.Named('G'));
     },
     "G0 P1 A0 B1 C0", L"Move child tracks out of group track"},
    {"effect track onto another track", "E0 S1 T0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<MoveEffectTrackAction>(t.Token(), t.Named('E'), t.Named('T')); },
     "S0 E0 T1", L"Move effect track"},
    {"a parameter track with a child of its own below the chain child; undo gives back every level", "E0 S1 P1 Q2 T0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> {
       t.Named('P')->SetParameterTrack(t.Token(), true);
       // Build has already rebuilt the structure, so it is rebuilt again after the flag changed. S
       // then rises to level 0 in E's old place, P and Q keep levels 1 and 2, and E lands above T,
       // which goes down to 1.
       t.Arr().RebuildTrackStructure(t.Token());
       return std::make_unique<MoveEffectTrackAction>(t.Token(), t.Named('E'), t.Named('T'));
     },
     "S0 P1 Q2 E0 T1", L"Move effect track"},
    {"a track with two plain children processes no chain child: nothing moves", "E0 S1 U1 T0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<MoveEffectTrackAction>(t.Token(), t.Named('E'), t.Named('T')); },
     "E0 S1 U1 T0", L"Move effect track"},
    {"duplicate a track with hidden children", "A0 B1 C0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> {
       t.Named('A')->SetChildTracksHidden(t.Token(), true);
       t.Arr().RebuildTrackStructure(t.Token());
       // The hidden child B is copied along with A and both copies go in before C, so the action
       // carries the name of a group.
       return std::make_unique<DuplicateTrackAction>(t.Token(), t.Named('A'), t.Named('C'), 0, false);
     },
     "A0 B1 A0 B1 C0", L"Duplicate track group"},
    {"duplicate one track", "A0 B0",
     [](StructureTest& t) -> std::unique_ptr<EditAction> { return std::make_unique<DuplicateTrackAction>(t.Token(), t.Named('A'), nullptr, 1, false); },
     "A0 B0 A1", L"Duplicate track"},
};

INSTANTIATE_TEST_SUITE_P(Tracks, StructureTest, ::testing::ValuesIn(kCases));

class RemovedFocusTest : public TrackActionTest {};

// Taking the focus track out moves the focus on; undo gives it back.
TEST_F(RemovedFocusTest, UndoGivesTheFocusBackToTheRemovedTrack) {
  // The focus track is always among the removed ones, either as the removed track itself or as a
  // descendant in the deleted group.
  struct Case {
    const char* what;
    char removed, focus;
    bool group;
  };
  const Case cases[] = {
      {"the deleted track", 'B', 'B', false},
      {"the last track", 'D', 'D', false},
      {"a track of the deleted group", 'A', 'C', true},
  };
  // The cases share one arrangement, so the loop at the end deletes groups until no track is
  // listed. Otherwise Named would find the letters of the case before.
  for (const Case& c : cases) {
    Build("A0 B1 C2 D0");
    arrangement->SetFocusTrack(token, Named(c.focus));
    Track* removed = Named(c.removed);
    if (c.group) Perform(std::make_unique<DeleteTrackGroupAction>(token, removed));
    else Perform(std::make_unique<DeleteTrackAction>(token, removed));
    // The focus track is no longer listed here, so Named returns null and this checks that the
    // focus has gone to some track rather than to none.
    EXPECT_NE(arrangement->GetFocusTrack(), Named(c.focus)) << c.what;
    ASSERT_TRUE(Undo());
    EXPECT_EQ(arrangement->GetFocusTrack(), Named(c.focus)) << c.what;
    // A second round shows that redo takes the focus away in a form that undo can give back again.
    ASSERT_TRUE(Redo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(arrangement->GetFocusTrack(), Named(c.focus)) << c.what;
    while (Track* t = arrangement->FirstListedTrack()) Perform(std::make_unique<DeleteTrackGroupAction>(token, t));
  }
}

}  // namespace
