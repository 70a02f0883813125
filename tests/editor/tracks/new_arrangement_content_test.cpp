// What a new arrangement starts with: tags, ranges, tempo and the mixing
// structure from the project's mappings, with nothing to undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/events/new_event_action.h"
#include "editor/tracks/new_arrangement_content.h"
#include "model/events/event.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Checks what CreateDefaultArrangementContent builds from the device mappings that exist when it
// is called, so each test creates its mappings first. The last two arguments are the number of
// audio tracks and the number of sends. Levels gives the shape of the resulting tree and At picks
// single tracks from it, both in list order. The cases cover a full mixing structure, a project
// without an output mapping and a sample-based arrangement.
class NewArrangementContentTest : public ArrangementTest {
 protected:
  DeviceMap* Map(const wchar_t* name) {
    auto* map = MakeObject<DeviceMap>();
    map->SetName(token, name);
    return map;
  }
  DeviceMap* Bus(const wchar_t* name, int index, bool isReturn) {
    DeviceMap* map = Map(name);
    map->SetBusIndex(token, index);
    if (isReturn) map->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    else map->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    return map;
  }
  // An audio output mapping without a bus index, which the created content uses as its master
  // output.
  DeviceMap* Output() {
    DeviceMap* output = Map(L"Speakers");
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    return output;
  }
  std::vector<int> Levels() const {
    std::vector<int> levels;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      levels.push_back(t->GetLevel());
    return levels;
  }
  // Index 0 is the first listed track; an index past the end gives null.
  Track* At(int index) const {
    Track* t = arrangement->FirstListedTrack();
    while (index-- > 0 && t != nullptr) t = arrangement->TrackAfter(t);
    return t;
  }
};

TEST_F(NewArrangementContentTest, TwoAudioTracksWithOneSendMakeTheMixingStructure) {
  DeviceMap* output = Output();
  ASSERT_TRUE(output->IsAudioOutputMap());
  DeviceMap* midiIn = Map(L"Keys");
  midiIn->EnableMidiInput(token);
  DeviceMap* send1 = Bus(L"Send 1", 1, false);
  DeviceMap* return1 = Bus(L"Return 1", 1, true);
  Bus(L"Send 0 only", 0, false);  // incomplete
  // Bus 2 is a complete pair as well, but only one send is asked for, so just bus 1 appears in the
  // tracks below.
  Bus(L"Send 2", 2, false);
  Bus(L"Return 2", 2, true);
  // A step from before is cleared with the history.
  Event* marker = CreateEvent(EventKind::Marker);
  marker->position = 100;
  ASSERT_TRUE(arrangement->PerformAction(token, std::make_unique<NewEventAction>(marker, false, false)));
  CreateDefaultArrangementContent(token, *project, *arrangement, 2, 1);

  // Read as a tree: output 0, Master 1, then three pairs at levels 2 and 3. The first pair is the
  // bus effect with its return, the other two are a send with its audio track.
  EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 2, 3, 2, 3, 2, 3}));
  EXPECT_EQ(At(0)->GetName(), L"Master Output");
  EXPECT_EQ(At(0)->GetDeviceMap(), output);
  EXPECT_TRUE(At(0)->Properties().peakMeter && At(0)->Properties().rmsMeter);
  EXPECT_FALSE(At(0)->HasFaderControl());
  EXPECT_EQ(At(1)->GetName(), L"Master");
  EXPECT_TRUE(At(1)->IsGroupTrack());
  EXPECT_TRUE(At(1)->Properties().panEnabled) << "stereo output";
  EXPECT_EQ(At(2)->GetName(), L"<Bus FX>");
  EXPECT_EQ(At(2)->GetChainChild(), At(3));
  EXPECT_EQ(At(3)->GetDeviceMap(), return1);
  EXPECT_TRUE(At(3)->Properties().automaticSolo);
  // Tags are bit masks over the definition indexes: 2 is bit 1, and the 4 on the audio tracks is
  // bit 2, the "Tracks" tag.
  EXPECT_EQ(At(3)->Properties().tags, 2u);
  EXPECT_EQ(At(4)->GetDeviceMap(), send1);
  EXPECT_EQ(At(5)->GetName(), L"Track 1");
  EXPECT_EQ(At(5)->Properties().tags, 4u);
  EXPECT_EQ(At(5)->GetParent(), At(4));
  // Each audio track gets a send track of its own, though both carry the same mapping.
  EXPECT_EQ(At(6)->GetDeviceMap(), send1);
  EXPECT_EQ(At(7)->GetName(), L"Track 2");
  EXPECT_EQ(arrangement->GetFocusTrack(), At(5));
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), midiIn);

  ASSERT_EQ(arrangement->GetTagCount(), 3);
  EXPECT_EQ(arrangement->GetTagDefinition(0).name, L"Master");
  EXPECT_TRUE(arrangement->GetTagDefinition(0).exclusiveGroup);
  EXPECT_FALSE(arrangement->GetTagDefinition(0).inherited);
  EXPECT_EQ(arrangement->GetTagDefinition(2).name, L"Tracks");
  EXPECT_TRUE(arrangement->GetTagDefinition(2).inherited);

  EXPECT_EQ(arrangement->GetPunchEnd(), 0x40000);
  EXPECT_EQ(arrangement->GetLoopEnd(), 0x40000);
  const Event* first = arrangement->FirstEvent();
  ASSERT_NE(first, nullptr);
  // Guards the static_cast below, which does no check of its own.
  ASSERT_TRUE(first->IsTempo());
  const auto* tempo = static_cast<const TempoEvent*>(first);
  EXPECT_EQ(tempo->tempo, 1200000u);
  EXPECT_EQ(tempo->numerator, 4);
  EXPECT_EQ(tempo->Denominator(), 4u);
  EXPECT_EQ(tempo->scaleNotes, -1);
  // The marker step made before the call must be gone too, not only the steps of the creation
  // itself.
  EXPECT_TRUE(arrangement->History().Empty());
  EXPECT_FALSE(Undo());
}

TEST_F(NewArrangementContentTest, WithoutAnOutputOnlyTagsRangesAndTempoAreSet) {
  arrangement->SetTagCount(token, 5);
  // Same counts as in the test above, yet without an output mapping no track is made at all.
  CreateDefaultArrangementContent(token, *project, *arrangement, 2, 1);
  EXPECT_EQ(arrangement->GetTrackCount(), 0);
  EXPECT_EQ(arrangement->GetTagCount(), 3);
  // The one event is the tempo; the sample-based case below ends with none.
  EXPECT_EQ(arrangement->GetEventCount(), 1);
  EXPECT_TRUE(arrangement->History().Empty());
}

TEST_F(NewArrangementContentTest, ASampleBasedArrangementGetsNoTempoAndFourSecondsOfRange) {
  Output();
  arrangement->SetTickBased(token, false);
  // The range is worked out from the sample rate during the call, so the rate is set first: 4 *
  // 48000 gives 192000 samples.
  arrangement->SetSampleRate(token, 48000);
  CreateDefaultArrangementContent(token, *project, *arrangement, 0, 0);
  EXPECT_EQ(arrangement->GetEventCount(), 0);
  EXPECT_EQ(arrangement->GetPunchEnd(), 4 * 48000);
  EXPECT_EQ(Levels(), (std::vector<int>{0, 1}));
  // The focus normally goes to the first audio track; with none it falls back to Master at index
  // 1, not to the output track.
  EXPECT_EQ(arrangement->GetFocusTrack(), At(1)) << "Master without audio tracks";
}

}  // namespace
