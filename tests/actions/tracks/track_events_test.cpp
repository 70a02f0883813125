/*
 * Checks what happens to the events of a track, and to the sequences and devices it uses, when the
 * track is deleted, duplicated or inserted into another project. The tests place source events on
 * tracks through an edit scope, run the action and then look at parents, event counts and event
 * sources. Undo and redo must carry these objects along with the tracks.
 */
#include <gtest/gtest.h>

#include "actions/tracks/copied_tracks_action.h"
#include "actions/tracks/delete_track_actions.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event_edit_scope.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

class TrackEventsTest : public TrackActionTest {
 protected:
  // The sequence becomes a child of the given arrangement, so a test can tell from GetParent
  // whether an action has taken it out.
  Sequence* NewSequence(Arrangement& under, const wchar_t* name) {
    auto* s = new Sequence(token);
    s->SetName(token, name);
    s->AttachChild(token, under, nullptr);
    return s;
  }
  SourceEvent* SeqOn(Arrangement& in, Track* track, std::int64_t position, DatabaseObject* source) {
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(position, 100, 0, 1.0, source, track);
    // The event goes into the arrangement through a scope that is begun before the insert and
    // committed after it. No action is performed, so this set-up is not a step that the test's
    // Undo would meet.
    EventEditScope scope(token, in);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  // Follows the track's own event list, so the result is in that list's order.
  std::vector<Event*> EventsOf(const Track& track) const {
    std::vector<Event*> events;
    for (Event* e = track.events.First(); e != nullptr; e = track.events.Next(e)) events.push_back(e);
    return events;
  }
};

TEST_F(TrackEventsTest, DeletingATrackTakesItsPrivateSequencesAlong) {
  Build("A0 B0");
  Sequence* riff = NewSequence(*arrangement, L"Riff");
  Sequence* shared = NewSequence(*arrangement, L"Shared");
  // Riff is played by A alone, while Shared is also played from B. Deleting A therefore detaches
  // Riff and leaves Shared under the arrangement.
  SeqOn(*arrangement, Named('A'), 0, riff);
  SeqOn(*arrangement, Named('A'), 200, shared);
  SeqOn(*arrangement, Named('B'), 0, shared);

  Perform(std::make_unique<DeleteTrackAction>(token, Named('A')));
  EXPECT_EQ(Layout(), "B0");
  EXPECT_EQ(riff->GetParent(), nullptr);
  EXPECT_EQ(shared->GetParent(), arrangement);
  // Two of the three events were on A, so the one on B is left.
  EXPECT_EQ(arrangement->GetEventCount(), 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "A0 B0");
  EXPECT_EQ(riff->GetParent(), arrangement);
  // The list is read again after the undo, and the sources show that both events came back in
  // their old order.
  const std::vector<Event*> back = EventsOf(*Named('A'));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->GetSource(), riff);
  EXPECT_EQ(back[1]->GetSource(), shared);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(riff->GetParent(), nullptr);
}

TEST_F(TrackEventsTest, DuplicatedEventsPlayTheSameSourcesAndCopiesTakeNoInput) {
  Build("A0 B1 C0");
  Sequence* riff = NewSequence(*arrangement, L"Riff");
  SeqOn(*arrangement, Named('B'), 0, riff);
  auto* input = MakeObject<DeviceMap>();
  Named('A')->SetInputMap(token, input);
  // With its children collapsed, A is duplicated together with B: the first copy is A's and the
  // second is B's.
  Named('A')->SetChildTracksCollapsed(token, true);

  auto* action = Perform(std::make_unique<DuplicateTrackAction>(token, Named('A'), Named('C'), 0, false));
  ASSERT_EQ(action->Copies().size(), 2u);
  EXPECT_EQ(action->Copies()[0]->GetInputMap(), nullptr);
  const std::vector<Event*> copied = EventsOf(*action->Copies()[1]);
  ASSERT_EQ(copied.size(), 1u);
  // The copied event plays the same sequence object; duplicating a track makes no second Riff.
  EXPECT_EQ(copied[0]->GetSource(), riff);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->GetEventCount(), 1);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(arrangement->GetEventCount(), 2);
}

TEST_F(TrackEventsTest, InsertFromAnotherProjectMatchesDevicesAndCopiesSources) {
  Build("A0 B1");
  auto* keys = MakeObject<DeviceMap>();
  keys->SetMidiInputPort(token, L"Keys");
  auto* drums = MakeObject<DeviceMap>();
  drums->SetMidiInputPort(token, L"Drums");
  Named('A')->SetDeviceMap(token, keys);
  Named('B')->SetDeviceMap(token, drums);
  SeqOn(*arrangement, Named('B'), 50, NewSequence(*arrangement, L"Riff"));
  ObjectClipboard clip;
  clip.CopyTracks(token, *Named('A'), true, true);

  Owned<Project> other{new Project};
  auto* target = new Arrangement(token);
  target->AttachChild(token, *other, nullptr);
  // The other project has a device for the port "Keys" but none for "Drums". A's copy is therefore
  // matched to keysThere and B's copy ends up without a device map.
  auto* keysThere = new DeviceMap();
  keysThere->AttachChild(token, *other, nullptr);
  keysThere->SetMidiInputPort(token, L"Keys");

  auto insert = std::make_unique<InsertTrackAction>(token, clip, *target, nullptr, 0);
  // The pointer is taken before the action is moved into the history, so that its copies can be
  // looked at afterwards.
  InsertTrackAction* action = insert.get();
  EXPECT_EQ(action->GetName(), L"Insert track group");
  target->PerformAction(token, std::move(insert));
  ASSERT_EQ(target->GetTrackCount(), 2);
  EXPECT_EQ(action->Copies()[0]->GetDeviceMap(), keysThere);
  EXPECT_EQ(action->Copies()[1]->GetDeviceMap(), nullptr);
  Event* played = target->FirstEvent();
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->GetTrack(), action->Copies()[1]);
  ASSERT_NE(played->GetSource(), nullptr);
  // Unlike a duplicate in the same arrangement, the event here plays a copy of Riff that belongs
  // to the target.
  EXPECT_EQ(played->GetSource()->GetParent(), target);
  EXPECT_EQ(played->GetSource()->GetName(), L"Riff");

  // The target has its own history, so undo and redo are asked of it and not of the fixture's
  // arrangement.
  ASSERT_TRUE(target->History().Undo());
  EXPECT_EQ(target->GetTrackCount(), 0);
  // The copied sequence has to leave with the tracks; nothing may remain under the target.
  EXPECT_EQ(target->GetFirstChild(), nullptr);
  ASSERT_TRUE(target->History().Redo());
  EXPECT_EQ(target->GetTrackCount(), 2);
  EXPECT_NE(target->GetFirstChild(), nullptr);
}

}  // namespace
