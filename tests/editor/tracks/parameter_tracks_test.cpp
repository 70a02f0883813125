// Parameter tracks: which track hosts a parameter, where its track goes,
// and that a second request finds the first track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tracks/parameter_tracks.h"
#include "model/events/event.h"
#include "model/tracks/new_source_sequence.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Checks NewParameterTrack and AssignTrackParameter by comparing the track order and the undo
// history before and after a call. The fixture gives one MIDI device mapping, `synth`, a
// definition with three plug-in parameters. AddWithDevice places that mapping on a track, while
// AddLane sets up a parameter track directly, so a test can begin with lanes the command did not
// make. ListedTracks then walks the arrangement from its first listed track, so one comparison
// covers which tracks exist and where they stand.
class ParameterTracksTest : public ArrangementTest {
 protected:
  ParameterTracksTest() {
    auto* definition = MakeObject<DeviceDefinition>();
    synth = MakeObject<DeviceMap>();
    synth->SetName(token, L"Synth");
    synth->EnableMidiOutput(token);
    synth->SetDeviceDefinition(token, definition);
    for (const wchar_t* name : {L"Cutoff", L"Resonance", L"Drive"}) {
      parameters.push_back(MakeObject<Parameter>(definition));
      parameters.back()->SetName(token, name);
      parameters.back()->SetKind(token, parameter_kind::kPlugin);
    }
    // The curve of a new parameter track is expected to be as long as the arrangement, so this
    // number and the 7680 checked in the first test have to change together.
    arrangement->SetEndPosition(token, 7680);
  }
  Track* AddWithDevice(int level) {
    Track* t = Add(level);
    t->SetDeviceMap(token, synth);
    return t;
  }
  // Sets the flag and the parameter through the track's own setters, not through
  // NewParameterTrack.
  Track* AddLane(int level, Parameter* parameter) {
    Track* t = Add(level);
    t->SetParameterTrack(token, true);
    t->SetParameter(token, parameter);
    return t;
  }
  std::vector<Track*> ListedTracks() const {
    std::vector<Track*> tracks;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) tracks.push_back(t);
    return tracks;
  }

  DeviceMap* synth;
  std::vector<Parameter*> parameters;
};

TEST_F(ParameterTracksTest, AskingTwiceGivesTheSameTrackAndTheFirstTimeIsOneUndoStep) {
  Track* device = AddWithDevice(0);
  Track* next = Add(0);
  // Counted after the setup, so the comparisons below measure the command alone, whatever the
  // setup itself recorded.
  const std::int32_t steps = arrangement->History().Count();
  bool created = false;
  Track* lane = NewParameterTrack(token, *device, parameters[1], &created);
  ASSERT_NE(lane, nullptr);
  EXPECT_TRUE(created);
  // The lane goes between the two tracks although `next` was there first: it belongs directly to
  // its device, not at the end of the list.
  EXPECT_EQ(ListedTracks(), (std::vector<Track*>{device, lane, next}));
  EXPECT_TRUE(lane->IsParameterTrack());
  EXPECT_EQ(lane->GetParameter(), parameters[1]);
  // The device track is at level 0, so its lane is one level deeper, at 1.
  EXPECT_EQ(lane->GetLevel(), 1);
  EXPECT_EQ(lane->GetName(), L"Resonance");
  EXPECT_TRUE(lane->Properties().useDeviceName);
  EXPECT_EQ(lane->GetHeight(), arrangement->GetDefaultLaneHeight());
  // Its curve covers the arrangement.
  auto* curve = static_cast<SourceEvent*>(lane->FirstEvent());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->position, 0);
  EXPECT_EQ(curve->length, 7680);
  ASSERT_NE(curve->Source(), nullptr);
  EXPECT_EQ(static_cast<Sequence*>(curve->Source())->GetKind(), SequenceKind::Curve);
  // The track, its parameter and its curve event together count as one step.
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"New parameter track");

  // Again, from the device track and from the parameter track itself.
  EXPECT_EQ(NewParameterTrack(token, *device, parameters[1], &created), lane);
  EXPECT_FALSE(created);
  // Asked from the lane, the search has to go up to the device track and find this same lane
  // there, not start a lane below a lane.
  EXPECT_EQ(NewParameterTrack(token, *lane, parameters[1], &created), lane);
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(arrangement->GetTrackCount(), 3);

  // A single undo is enough to take the lane away again and leave the two tracks of the setup.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(ListedTracks(), (std::vector<Track*>{device, next}));
}

TEST_F(ParameterTracksTest, ANewTrackFollowsTheLastParameterTrackAndSkipsTracksOfOtherDevices) {
  // device, its lane of Cutoff, a chain below it whose own lane carries
  // Drive: that one belongs to the chain, so Drive gets a track of its own
  // after the Cutoff lane.
  Track* device = AddWithDevice(0);
  Track* cutoff = AddLane(1, parameters[0]);
  Track* child = Add(1);
  Track* childLane = AddLane(2, parameters[2]);
  // `childLane` carries the very parameter asked for, but it sits at level 2 under `child`. The
  // search for an existing track has to pass over it, otherwise the device would be given a lane
  // of another chain.
  Track* drive = NewParameterTrack(token, *device, parameters[2]);
  ASSERT_NE(drive, nullptr);
  EXPECT_NE(drive, childLane);
  // `drive` comes after `cutoff`, the last lane of the device, and before `child`. Placed behind
  // `childLane` it would stand below the chain instead of next to the other lane.
  EXPECT_EQ(ListedTracks(), (std::vector<Track*>{device, cutoff, drive, child, childLane}));
  EXPECT_EQ(drive->GetLevel(), 1);

  // Without a parameter track yet: first below the device, one level down.
  Track* second = AddWithDevice(0);
  Track* secondChild = Add(1);
  // The request starts at `secondChild`, which has no device, so the host is the track above it.
  // The new lane therefore lands before the track it was asked from, between `second` and
  // `secondChild`.
  Track* first = NewParameterTrack(token, *secondChild, parameters[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(arrangement->TrackAfter(second), first);
  EXPECT_EQ(arrangement->TrackAfter(first), secondChild);
  EXPECT_EQ(first->GetLevel(), 1);
}

// A level parameter looks upward for a track that plays audio, a device parameter for a track
// whose mapping has the parameter's definition. From `plain`, the level finds `fader` one level
// up. From `below`, the level finds nothing, because the nearest device above, on `midi`, has no
// audio channels and the search does not go on to `fader`. From `plain`, parameters[0] finds
// nothing either: `midi` is a sibling, not a parent.
TEST_F(ParameterTracksTest, HostsOfMixerAndDeviceParameters) {
  auto* level = MakeObject<Parameter>();
  level->SetKind(token, parameter_kind::kLevel);
  auto* audioOut = MakeObject<DeviceMap>();
  audioOut->EnableAudio(token);
  audioOut->SetAudioOutputChannels(token, channel_layout::kStereo, 0);

  Track* fader = Add(0);  // plays audio through its fader
  fader->SetFaderControls(token, true, false, 0, kMinLevel, 0);
  Track* plain = Add(1);
  Track* midi = AddWithDevice(1);  // a device without audio channels
  Track* below = Add(2);
  Track* loose = Add(0);  // nothing above it plays audio
  Track* audio = Add(0);
  audio->SetDeviceMap(token, audioOut);
  // Levels, fader and mappings were set straight on the tracks, so the track structure is rebuilt
  // before a host is looked up.
  arrangement->RebuildTrackStructure(token);

  struct Case {
    Track* from;
    Parameter* parameter;
    Track* host;  // the track the new parameter track follows; none: no host
  };
  const Case cases[] = {
      {plain, level, fader},     {fader, level, fader},    {below, level, nullptr},
      {loose, level, nullptr},   {audio, level, audio},    {below, parameters[0], midi},
      {plain, parameters[0], nullptr},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, to show that a request without a host adds no track.
    const int tracks = arrangement->GetTrackCount();
    Track* made = NewParameterTrack(token, *c.from, c.parameter);
    if (c.host == nullptr) {
      EXPECT_EQ(made, nullptr) << c.from->GetIndex();
      EXPECT_EQ(arrangement->GetTrackCount(), tracks);
    } else {
      ASSERT_NE(made, nullptr) << c.from->GetIndex();
      // The host can be read from the track before the new one because none of the hosts has a
      // lane yet; with one there, the new track would follow that lane.
      EXPECT_EQ(arrangement->TrackBefore(made), c.host) << c.from->GetIndex();
      // Puts the layout back for the next case. Without it the second case would find the lane the
      // first one made under `fader` and would no longer test making one.
      ASSERT_TRUE(Undo());
    }
  }
}

TEST_F(ParameterTracksTest, AssigningTheParameterATrackHasAlreadyMakesNoUndoStep) {
  Track* lane = AddLane(0, parameters[0]);
  // The lane already carries parameters[0] here, so the first assignment below has nothing to
  // change, while the second, to parameters[1], has to add exactly one step.
  const std::int32_t steps = arrangement->History().Count();
  AssignTrackParameter(token, *lane, parameters[0]);
  EXPECT_EQ(arrangement->History().Count(), steps);
  AssignTrackParameter(token, *lane, parameters[1]);
  EXPECT_EQ(lane->GetParameter(), parameters[1]);
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
}

TEST_F(ParameterTracksTest, APluginParametersCurveStartsAtTheInstancesValue) {
  parameters[1]->SetPluginParameterIndex(token, 4);
  Track* device = AddWithDevice(0);
  std::vector<std::int32_t> asked;
  // Stands in for the program's reader of plug-in values: it checks that the device track is
  // asked, not the new lane, notes the index and answers 0.25.
  ThePluginValueReader() = [&](LockToken&, const Track& from, std::int32_t index) -> std::optional<double> {
    EXPECT_EQ(&from, device);
    asked.push_back(index);
    return 0.25;
  };
  Track* lane = NewParameterTrack(token, *device, parameters[1]);
  // The reader holds references to `asked` and `device`, locals of this test, so it has to be
  // emptied before they go out of scope. The second half also relies on there being no reader.
  ThePluginValueReader() = {};
  ASSERT_NE(lane, nullptr);
  // One question, with the plug-in's own index 4 set at the top, not the parameter's place 1 in
  // the fixture's list.
  EXPECT_EQ(asked, (std::vector<std::int32_t>{4}));
  auto* curve = static_cast<SourceEvent*>(lane->FirstEvent());
  ASSERT_NE(curve, nullptr);
  const auto* point = static_cast<const PointEvent*>(static_cast<Sequence*>(curve->Source())->FirstEvent());
  ASSERT_NE(point, nullptr);
  // The reader's 0.25 becomes a quarter of 0x80000000, which is 0x20000000.
  EXPECT_EQ(point->value, 0x20000000u);

  // Without the program's reader (or an instance) the default value stands.
  Track* other = NewParameterTrack(token, *device, parameters[0]);
  const auto* start = static_cast<const PointEvent*>(
      static_cast<Sequence*>(static_cast<SourceEvent*>(other->FirstEvent())->Source())->FirstEvent());
  // The default is asked for with the mapping `synth`, the one on the host track, since it is
  // worked out per device mapping.
  EXPECT_EQ(start->value, parameters[0]->GetDefaultValue(synth));
}

}  // namespace
