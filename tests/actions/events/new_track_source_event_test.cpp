#include "actions/events/new_track_source_event.h"

#include <gtest/gtest.h>

#include "actions/compound_action.h"
#include "model/devices/device_map.h"
#include "model/sounds/sound.h"
#include "model/sounds/sound_settings.h"
#include "model/tracks/track.h"
#include "tests/actions/sizing/sizing_fixture.h"
#include "tests/support/curve_builders.h"

namespace tarvik_test {
namespace {

class NewTrackSourceEventTest : public ActionTest {
 protected:
  SourceEvent* CurveEvent(std::int64_t position, std::int64_t length, Sequence* source = nullptr) {
    if (source == nullptr) source = MakeCurveSequence(token, *arrangement);
    return Seq(position, length, source, tracks[0]);
  }
  SourceEvent* Create(std::int64_t start, std::int64_t end, std::int64_t position, bool existingOnly = false,
                      CompoundAction* action = nullptr) {
    return NewTrackSourceEvent(token, action, start, end, position, existingOnly, SequenceKind::Curve, *tracks[0]);
  }
  std::int32_t Steps() { return arrangement->History().Count(); }
};

TEST_F(NewTrackSourceEventTest, AnEventUnderThePositionIsReturnedUnchanged) {
  SourceEvent* existing = CurveEvent(100, 100);
  EXPECT_EQ(Create(0, 1000, 150), existing);
  EXPECT_EQ(Create(0, 1000, 150, true), existing);
  EXPECT_EQ(Create(0, 1000, 500, true), nullptr);  // only existing events
  EXPECT_EQ(Create(700, 700, 700), nullptr);       // an empty span
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(arrangement->GetEventCount(), 1);
}

TEST_F(NewTrackSourceEventTest, AnEarlierEventWithItsOwnSourceGrowsIntoTheSpan) {
  SourceEvent* own = CurveEvent(100, 100);
  EXPECT_EQ(Create(150, 450, 300), own);
  EXPECT_EQ(own->length, 350);  // up to the span's end
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Size sequence event");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(own->length, 100);
}

TEST_F(NewTrackSourceEventTest, ANewSelectedEventPlaysANewSequenceAndUndoesWithIt) {
  Sequence* shared = MakeCurveSequence(token, *arrangement);
  CurveEvent(100, 100, shared);
  CurveEvent(900, 100, shared);  // shared: the first one cannot grow
  tracks[0]->SetName(token, L"Lead");
  const std::int32_t children = arrangement->GetChildCount();
  CompoundAction* pass = PerformCompoundAction(*arrangement, token);
  ASSERT_NE(pass, nullptr);
  SourceEvent* made = Create(150, 2000, 300, false, pass);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->position, 200);
  EXPECT_EQ(made->length, 700);
  EXPECT_TRUE(made->IsSelected());
  EXPECT_EQ(made->stretch, 1.0);
  EXPECT_EQ(made->GetTrack(), tracks[0]);
  auto* sequence = static_cast<Sequence*>(made->Source());
  EXPECT_EQ(sequence->GetKind(), SequenceKind::Curve);
  EXPECT_EQ(sequence->GetName(), L"Lead");
  EXPECT_EQ(pass->Count(), 1u);
  EXPECT_EQ(arrangement->GetChildCount(), children + 1);
  ASSERT_TRUE(Undo());  // the whole pass: the event and its new sequence go
  EXPECT_EQ(arrangement->GetEventCount(), 2);
  EXPECT_EQ(arrangement->GetChildCount(), children);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(arrangement->GetEventCount(), 3);
  EXPECT_EQ(made->Source(), sequence);
}

// Growing a Sound event whose length follows its source frames must give
// it the new length (a sequence-event sizing would derive the old one).
TEST_F(NewTrackSourceEventTest, AnEarlierSoundEventGrowsWithItsOwnAction) {
  auto* sound = NewChild<TestSound>();
  auto* clip = CreateEventOf<SoundEvent>();
  clip->Init(100, 100, 0, sound, tracks[0]);
  clip->flags |= event_flags::kFollowsSound;
  clip->sampleLength = clip->length;
  Put(clip);
  const std::int64_t frames = clip->sampleLength;
  const std::int64_t length = clip->length;  // derived from the frames
  ASSERT_GT(clip->End(), 150);
  EXPECT_EQ(NewTrackSourceEvent(token, nullptr, 150, 450, 300, false, SequenceKind::Sound, *tracks[0]), clip);
  EXPECT_EQ(clip->length, 350);
  EXPECT_EQ(clip->flags & event_flags::kFollowsSound, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(clip->length, length);
  EXPECT_EQ(clip->sampleLength, frames);
  EXPECT_NE(clip->flags & event_flags::kFollowsSound, 0);
}

// A new Sound event plays a new empty sound with the layout of the mapping
// that plays the track, float samples in bounce mode, and none at all
// without a mapping.
TEST_F(NewTrackSourceEventTest, ANewSoundTakesTheLayoutOfTheTracksMapping) {
  struct Case {
    const char* name;
    bool mapped, input, bounce, wide;
    std::int32_t bits;  // 0: the default bits of a new sound
  };
  const Case cases[] = {
      {"no mapping", false, false, false, false, 0},
      {"input layout", true, true, false, false, 0},
      {"output layout", true, false, false, false, 0},
      {"bounce, 32-bit float", true, true, true, false, -32},
      {"bounce, 64-bit float", true, true, true, true, -64},
  };
  arrangement->SetSampleRate(token, 48000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track* track = Add(0);
    arrangement->RebuildTrackStructure(token);
    if (c.mapped) {
      auto* map = MakeObject<DeviceMap>();
      if (c.input) map->SetAudioInputChannels(token, channel_layout::kMono, 0);
      map->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
      track->SetDeviceMap(token, map);
    }
    track->SetBounceEnabled(token, c.bounce);
    SetBounceSound64Bit(c.wide);
    SourceEvent* made = NewTrackSourceEvent(token, nullptr, 100, 500, 200, false, SequenceKind::Sound, *track);
    SetBounceSound64Bit(false);
    if (!c.mapped) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsSound());
    EXPECT_EQ(made->position, 100);
    EXPECT_EQ(made->length, 400);
    auto* sound = static_cast<Sound*>(made->Source());
    EXPECT_EQ(sound->GetParent(), arrangement);
    EXPECT_EQ(sound->GetSampleRate(), 48000);
    EXPECT_EQ(sound->GetLayout(), c.input ? channel_layout::kMono : channel_layout::kStereo);
    EXPECT_EQ(sound->GetBits(), c.bits != 0 ? c.bits : NewSoundBits());
  }
}

}  // namespace
}  // namespace tarvik_test
