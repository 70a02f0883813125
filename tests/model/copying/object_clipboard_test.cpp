/*
 * Copies events, tracks and time ranges into an ObjectClipboard and checks what it holds and how
 * it behaves afterwards. Copies are detached: tracks belong to no arrangement, and events remember
 * their track as a row number. References to mappings, parameters and sequences still lead into
 * the source project until that project closes, when they become null. Pasting into another
 * project is played through by cloning the events and giving the clones sources that belong to the
 * target.
 */
#include "model/copying/object_clipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/copying/copy_event_sources.h"
#include "model/copying/object_matching.h"
#include "model/devices/instance_state_store.h"
#include "model/objects/object_factory.h"
#include "tests/model/copying/copy_fixtures.h"

using namespace tarvik_test;

namespace {

class ClipboardTest : public TwoProjectsTest {
 protected:
  ClipboardTest() { arrangement = AddArrangement(*a); }

  // Selection is changed inside an edit scope, between Begin and Commit. The event is returned so
  // that creating and selecting can be written in one expression.
  Event* Select(Sequence& sequence, Event* e) {
    EventEditScope scope(token, sequence);
    scope.Begin();
    scope.SetSelected(e, true);
    scope.Commit();
    return e;
  }

  // Being a member of the derived fixture, it is destroyed before the base fixture and what that
  // owns.
  ObjectClipboard clipboard;
  Arrangement* arrangement = nullptr;
};

TEST_F(ClipboardTest, SelectedEventsGiveStartLengthAndMarkers) {
  struct Case {
    const char* name;
    std::function<std::vector<Event*>(Arrangement&)> make;
    std::int64_t start, length;
    int markers;
    std::size_t events;
  };
  const Case cases[] = {
      {"one tempo event",
       [this](Arrangement& r) -> std::vector<Event*> {
         auto* e = CreateEventOf<TempoEvent>();
         e->Set(500, 0, 4, 1200000);
         return {Insert(r, e)};
       },
       500, 0, 0, 1},
      {"one note", [this](Arrangement& r) -> std::vector<Event*> { return {AddRanged(r, 1920, 960)}; }, 1920, 960,
       0, 1},
      {"mixed kinds",
       [this](Arrangement& r) -> std::vector<Event*> {
         Track* track = AddTrack(r);
         AddRanged(r, 2000, 5000);  // not selected
         return {AddRanged(r, 0, 100), AddRanged<MarkerEvent>(r, 50, 10), AddParamEvent(r, track, 300, nullptr)};
       },
       0, 301, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own arrangement, so events selected by an earlier case are not copied
    // again. The clipboard is shared, which also checks that a new copy replaces the old content.
    Arrangement* r = AddArrangement(*a);
    for (Event* e : c.make(*r)) Select(*r, e);
    // The last argument is not used to choose events; it comes back unchanged as the anchor.
    clipboard.CopySelectedEvents(token, *r, 7);
    EXPECT_EQ(clipboard.GetStart(), c.start);
    EXPECT_EQ(clipboard.GetLength(), c.length);
    EXPECT_EQ(clipboard.GetMarkerCount(), c.markers);
    EXPECT_EQ(clipboard.Events().size(), c.events);
    EXPECT_EQ(clipboard.GetAnchor(), 7);
    EXPECT_FALSE(clipboard.IsRangeCopy());
    EXPECT_EQ(clipboard.GetSourceProject(), a.get());
  }
}

TEST_F(ClipboardTest, NothingSelectedKeepsThePreviousContent) {
  Select(*arrangement, AddRanged(*arrangement, 10, 20));
  clipboard.CopySelectedEvents(token, *arrangement, 0);
  Sequence* other = AddSequence(*b, L"Empty");
  // The sequence does hold an event, but an unselected one, so the copy finds nothing to take and
  // must leave the earlier content and source project in place.
  AddRanged(*other, 0, 5);
  clipboard.CopySelectedEvents(token, *other, 0);
  EXPECT_EQ(clipboard.Events().size(), 1u);
  EXPECT_EQ(clipboard.GetSourceProject(), a.get());
  clipboard.CopySoundRange(token, *other, 0, 0, 0, nullptr);  // a range of length 0 does nothing
  EXPECT_EQ(clipboard.Events().size(), 1u);
  EXPECT_FALSE(clipboard.IsRangeCopy());
}

TEST_F(ClipboardTest, TrackWithChildrenCopiesItsRowsAndTheirEvents) {
  std::vector<Track*> tracks;
  // The numbers are nesting levels: the track at index 3 has the rows 4 and 5 below it, and index
  // 6 returns to level 0 and ends the group.
  for (int level : {0, 0, 0, 0, 1, 2, 0}) tracks.push_back(AddTrack(*arrangement, level));
  for (Track* t : tracks) AddParamEvent(*arrangement, t, 10, nullptr);
  Sequence* riff = AddSequence(*a, L"Riff");
  AddSeqEvent(*arrangement, tracks[4], 20, 10, riff);

  // The first flag takes the child tracks along and the second takes the events; the later call
  // with both off shows the difference.
  clipboard.CopyTracks(token, *tracks[3], true, true);
  EXPECT_EQ(clipboard.GetAnchor(), 3);
  EXPECT_EQ(clipboard.GetTrackDepth(), 2);
  ASSERT_EQ(clipboard.Tracks().size(), 3u);
  EXPECT_EQ(clipboard.Tracks()[0]->GetArrangement(), nullptr);
  std::vector<std::int32_t> rows;
  for (const ClipboardEvent& e : clipboard.Events()) {
    rows.push_back(e.trackRow);
    EXPECT_EQ(e.event->GetTrack(), nullptr);
  }
  // Rows are those of the source arrangement, not counted from the copied track. The three
  // parameter events at position 10 come first, then the sequence event at 20 on row 4; rows 0, 1,
  // 2 and 6 contribute nothing.
  EXPECT_EQ(rows, (std::vector<std::int32_t>{3, 4, 5, 4}));
  EXPECT_EQ(riff->GetSourceUserCount(), 1);  // the copy is in no list

  clipboard.CopyTracks(token, *tracks[3], false, false);
  EXPECT_EQ(clipboard.GetTrackDepth(), 1);
  EXPECT_EQ(clipboard.Tracks().size(), 1u);
  EXPECT_TRUE(clipboard.Events().empty());
}

TEST_F(ClipboardTest, RangeCopyCutsEventsAtTheEdges) {
  Sequence* samples = AddSequence(*a, L"Take");
  // With tick-based timing off, event lengths here equal frame counts, so 200 frames give a length
  // of 200 and the cuts can be worked out directly.
  samples->SetTickBased(token, false);
  auto sound = [&](std::int64_t position, std::int64_t frames, std::int64_t offset) {
    auto* e = CreateEventOf<SoundEvent>();
    e->InitFromSampleLength(position, frames, nullptr, nullptr);
    e->sourceOffset = offset;
    return static_cast<SoundEvent*>(Insert(*samples, e));
  };
  SoundEvent* acrossBoth = sound(0, 200, 10);
  sound(100, 30, 0);   // inside
  sound(20, 60, 0);    // cut at the start only
  AddRanged(*samples, 10, 20);                 // ends before the range
  AddRanged<MarkerEvent>(*samples, 60, 0);
  AddRanged(*samples, 140, 100);               // cut at the end
  AddRanged(*samples, 150, 10);                // starts at its end

  // The range covers 50 up to but not including 150. An event that ends before 50 or starts at 150
  // is left out, and one that crosses an edge is shortened to fit.
  clipboard.CopySoundRange(token, *samples, 50, 100, 2, nullptr);
  EXPECT_TRUE(clipboard.IsRangeCopy());
  EXPECT_EQ(clipboard.GetStart(), 50);
  EXPECT_EQ(clipboard.GetLength(), 100);
  EXPECT_EQ(clipboard.GetMarkerCount(), 1);
  struct Expected {
    EventKind kind;
    std::int64_t position, length;
    bool follows;
    std::int64_t offset, frames;
  };
  const Expected expected[] = {
      {EventKind::Sound, 50, 100, false, 60, 200},  // loses following: it reached past the end
      {EventKind::Sound, 50, 30, true, 30, 30},     // follows on; its frames shrink by the cut
      {EventKind::Marker, 60, 0, false, 0, 0},
      {EventKind::Sound, 100, 30, true, 0, 30},
      {EventKind::Note, 140, 10, false, 0, 0},
  };
  ASSERT_EQ(clipboard.Events().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const Event& e = *clipboard.Events()[i].event;
    EXPECT_EQ(e.Kind(), expected[i].kind);
    EXPECT_EQ(e.position, expected[i].position);
    EXPECT_EQ(e.length, expected[i].length);
    // Offset, frame count and the following flag are compared for sound events only; in the other
    // rows those columns are fillers.
    if (!e.IsSound()) continue;
    const auto& s = static_cast<const SoundEvent&>(e);
    EXPECT_EQ((s.flags & event_flags::kFollowsSound) != 0, expected[i].follows);
    EXPECT_EQ(s.sourceOffset, expected[i].offset);
    EXPECT_EQ(s.sampleLength, expected[i].frames);
  }
  EXPECT_NE(acrossBoth->flags & event_flags::kFollowsSound, 0);  // the original keeps it
  EXPECT_EQ(acrossBoth->length, 200);
}

TEST_F(ClipboardTest, ContentOutlivesItsSourceProject) {
  DeviceDefinition* synth = AddDefinition(*a, L"Synth");
  Parameter* volume = AddController(*synth, L"Volume", 7);
  DeviceMap* map = AddInterfaceMap(*a, L"Synth", synth, 0);
  Track* t = AddTrack(*arrangement, 0, map);
  t->SetParameter(token, volume);
  AddParamEvent(*arrangement, t, 0, volume);
  AddSeqEvent(*arrangement, t, 10, 10, AddSequence(*a, L"Riff"));
  clipboard.CopyTracks(token, *t, false, true);
  ASSERT_EQ(clipboard.Events().size(), 2u);

  // The arrangement, track and devices made above go with the project, so from here on the test
  // may touch only what the clipboard holds.
  a.reset();  // the source project is closed
  EXPECT_EQ(clipboard.GetSourceProject(), nullptr);
  ASSERT_EQ(clipboard.Tracks().size(), 1u);
  const Track& copy = *clipboard.Tracks()[0];
  EXPECT_EQ(copy.GetDeviceMap(), nullptr);
  EXPECT_EQ(copy.GetParameter(), nullptr);
  EXPECT_EQ(static_cast<ParamEvent*>(clipboard.Events()[0].event)->GetParameter(), nullptr);
  EXPECT_EQ(clipboard.Events()[1].event->GetSource(), nullptr);
  // The row number survives because it is plain data and not a pointer into the closed project.
  EXPECT_EQ(clipboard.Events()[1].trackRow, 0);
  // Clearing must also work when the source project no longer exists.
  clipboard.Clear(token);
  EXPECT_TRUE(clipboard.IsEmpty());
}

TEST_F(ClipboardTest, TracksCopiedBetweenTwoOpenProjectsFindTheTargetsObjects) {
  DeviceDefinition* synthA = AddDefinition(*a, L"Synth");
  Parameter* volumeA = AddController(*synthA, L"Volume", 7);
  DeviceMap* mapA = AddInterfaceMap(*a, L"Synth", synthA, 0);
  DeviceDefinition* synthB = AddDefinition(*b, L"Synth");
  Parameter* volumeB = AddController(*synthB, L"Volume", 7);
  DeviceMap* mapB = AddInterfaceMap(*b, L"Synth", synthB, 0);
  Track* t = AddTrack(*arrangement, 0, mapA);
  AddParamEvent(*arrangement, t, 0, volumeA);
  Sequence* riff = AddSequence(*a, L"Riff");
  AddSeqEvent(*arrangement, t, 10, 10, riff);
  clipboard.CopyTracks(token, *t, false, true);

  Arrangement* target = AddArrangement(*b);
  EXPECT_NE(clipboard.GetSourceProject(), b.get());
  // The copied track still refers to the source's mapping; the lookup finds the target's mapping
  // for it.
  EXPECT_EQ(FindMatchingDeviceMap(*b, clipboard.Tracks()[0]->GetDeviceMap()), mapB);
  std::vector<Event*> pasted;
  // The clipboard's events are cloned so that its content stays as it was and could be pasted
  // again.
  for (const ClipboardEvent& e : clipboard.Events()) pasted.push_back(Event::Clone(e.event));
  // The sequence has no counterpart in the target and is copied there, while the parameter is
  // matched to an existing one. That is why a single new source is returned for two events.
  auto sources = CopyEventSources(*b, token, *target, pasted);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->GetProject(), b.get());
  EXPECT_EQ(static_cast<ParamEvent*>(pasted[0])->GetParameter(), volumeB);
  EXPECT_EQ(pasted[1]->GetSource(), sources[0]);
  // Closing the source project shows that neither the copied sequence nor the clones depend on it
  // any longer.
  a.reset();
  EXPECT_EQ(sources[0]->GetName(), L"Riff");
  EXPECT_EQ(pasted[1]->GetSource(), sources[0]);
  // The clones were put into no sequence, so the test has to delete them itself.
  for (Event* e : pasted) Event::Delete(e, true);
}

// Records which tracks and arrangements the device layer was asked to store.
class RecordingLoader : public InstanceStateStore {
 public:
  // Registers itself as the store in use for as long as it lives. The destructor resets this to
  // null, so later tests do not call a destroyed object.
  RecordingLoader() { SetInstance(this); }
  ~RecordingLoader() override { SetInstance(nullptr); }
  void StoreTrackState(LockToken&, Track& track) override { tracks.push_back(&track); }
  void StoreChangedStates(LockToken&, Arrangement& arrangement) override { arrangements.push_back(&arrangement); }
  std::vector<Track*> tracks;
  std::vector<Arrangement*> arrangements;
};

TEST_F(ClipboardTest, RunningPluginStatesAreStoredBeforeCopying) {
  DeviceDefinition* plugin = AddDefinition(*a, L"Reverb");
  DeviceMap* reverb = AddMap(*a, L"Reverb", plugin);
  // Setting a plugin file is what sets this mapping apart from the interface mapping below, whose
  // track is copied without its state being stored.
  reverb->SetPluginFile(token, L"C:\\Plugins\\Reverb.dll", 7, 0);
  Track* effect = AddTrack(*arrangement, 0, reverb);
  Track* plain = AddTrack(*arrangement, 1, AddInterfaceMap(*a, L"Synth", plugin, 0));
  RecordingLoader loader;
  // Both tracks are copied, since the second is a child of the first, but a state is requested
  // only for the one that plays through the plugin.
  clipboard.CopyTracks(token, *effect, true, false);
  EXPECT_EQ(loader.tracks, std::vector<Track*>{effect});
  EXPECT_EQ(clipboard.Tracks().size(), 2u);
  // Copying a whole arrangement asks once for the changed states of that arrangement instead of
  // going track by track.
  auto copy = ObjectFactory::Copy(token, arrangement);
  EXPECT_EQ(loader.arrangements, std::vector<Arrangement*>{arrangement});
  (void)plain;
}

}  // namespace
