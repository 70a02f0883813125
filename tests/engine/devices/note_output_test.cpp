// Notes a sequence player plays through the render core: the note map,
// the chain's transposition and randomisation, the note-off record, the
// note-off sent as the queue chose, and the note audition.

#include <gtest/gtest.h>

#include <set>

#include "engine/playback/render/note_shaping.h"
#include "model/events/event.h"
#include "tests/engine/devices/render_midi_fixture.h"
#include "tests/support/fake_event_player.h"

namespace tarvik_test {
namespace {

class NoteOutputTest : public RenderMidiTest {
 protected:
  NoteOutputTest() {
    track = TrackOn(OutputMapping(1));
    player.track.Set(track);
  }
  ~NoteOutputTest() override { GiveBackRecords(player); }

  // Plays the note as a sequence player does, keeping the record.
  NoteOffRecord* Play(const NoteEvent& note) {
    NoteOffRecord* record = core.PlayNote(token, player, note);
    if (record != nullptr) player.pendingNoteOffs.PushBack(record);
    return record;
  }

  static NoteEvent Note(std::uint8_t note, std::uint8_t velocity = 100, std::int64_t length = 10) {
    NoteEvent e{};
    e.kind = std::uint8_t(EventKind::Note);
    e.position = 1000;
    e.length = length;
    e.note = note;
    e.velocity = velocity;
    e.releaseVelocity = 64;
    return e;
  }

  Track* track = nullptr;
  FakeEventPlayer player{EventPlayer::kSequencePlayer, &core};
};

TEST_F(NoteOutputTest, TransposeAndTheNoteMapDecideWhatIsPlayed) {
  struct Case {
    int transpose;
    std::uint8_t note;
    MidiBytesList expected;
  };
  const Case cases[] = {
      {12, 120, {}},
      {-12, 120, {{0x91, 108, 100}}},
      {0, 60, {{0x91, 60, 100}}},
  };
  for (const Case& c : cases) {
    track->SetTranspose(token, c.transpose != 0, c.transpose);
    Play(Note(c.note));
    EXPECT_EQ(Sent(), c.expected) << "note " << int(c.note) << " transpose " << c.transpose;
  }

  track->SetTranspose(token, false, 0);
  track->SetMutedNotes(token, NoteSet::Of({61}));
  track->SetSoloNotes(token, NoteSet::Of({62}));
  Play(Note(61));
  Play(Note(63));
  EXPECT_EQ(Sent(), (MidiBytesList{{0x91, 61, 100}, {0x91, 63, 100}})) << "outside drum map mode";
  track->SetDrumMapMode(token, true);
  for (std::uint8_t n : {61, 62, 63}) Play(Note(n));
  EXPECT_EQ(Sent(), (MidiBytesList{{0x91, 62, 100}})) << "muted dropped, only the soloed pass";
}

TEST_F(NoteOutputTest, TheRecordCarriesTheNoteOffAndItGoesOutAsTheQueueChose) {
  NoteOffRecord* record = Play(Note(60, 100, 0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->noteOffPosition, 1000) << "a zero-length note ends where it starts";
  EXPECT_EQ(record->portIndex, 0);
  EXPECT_EQ(record->note, 60);
  record->noteOffTime = 5000;
  EXPECT_EQ(Play(Note(62, 100, 11))->noteOffPosition, 1010);
  track->SetTranspose(token, true, 12);
  EXPECT_EQ(Play(Note(120)), nullptr) << "nothing started, no record";
  track->SetTranspose(token, false, 0);
  core.SendPendingNoteOff(token, player, *record);
  record->noteOffTime = 6000;
  record->releaseVelocity = 30;
  core.SendPendingNoteOff(token, player, *record);
  EXPECT_EQ(Sent(), (MidiBytesList{{0x91, 60, 100}, {0x91, 62, 100}, {0x91, 60, 0}, {0x81, 60, 30}}))
      << "release velocity 64 goes out as a note-on with velocity 0";
}

TEST(NoteShaping, RandomTimingRangesFollowVelocityAndLength) {
  struct Case {
    std::uint8_t velocity;
    bool tickBased;
    std::int64_t length;
    std::int64_t range;
  };
  const Case cases[] = {
      {127, false, 0, 5000},       // 10000 - 10000 * 63 / 126
      {64, false, 0, 10000},
      {10, false, 0, 10000},       // softer than 64 counts as 64
      {64, true, 8192, 5000},      // an eighth note of a tick-based object
      {64, true, 16384, 10000},
  };
  for (const Case& c : cases) {
    NoteShapeInput input;
    input.velocity = c.velocity;
    input.randomTimingMs = 10;
    input.tickBased = c.tickBased;
    input.length = c.length;
    EXPECT_EQ(RandomTimingRange(input), c.range) << int(c.velocity) << " " << c.length;
  }
}

TEST(NoteShaping, DrawsStayInTheirRangesAndZeroPercentKeepsTheVelocity) {
  std::mt19937 random(7);
  NoteShapeInput input;
  input.velocity = 127;
  input.randomTimingMs = 10;
  input.randomVelocityPercent = 100;
  std::set<int> velocities;
  for (int i = 0; i < 2000; ++i) {
    std::int64_t carry = 0;
    const ShapedNote shaped = ShapeNote(input, random, carry);
    EXPECT_GE(shaped.offset, -1250);
    EXPECT_LE(shaped.offset, 1250);
    EXPECT_EQ(carry, shaped.offset);
    EXPECT_GE(shaped.velocity, 1);
    EXPECT_LE(shaped.velocity, 127);
    velocities.insert(shaped.velocity);
  }
  EXPECT_GT(velocities.size(), 100u) << "a uniformly random velocity";

  input.randomVelocityPercent = 0;
  input.randomTimingMs = 0;
  std::int64_t carry = 99;
  const ShapedNote kept = ShapeNote(input, random, carry);
  EXPECT_EQ(kept.velocity, 127);
  EXPECT_EQ(kept.offset, 0);
  EXPECT_EQ(carry, 0) << "without random timing the carry goes";
}

using AuditionTest = RenderMidiTest;

TEST_F(AuditionTest, ASecondNoteEndsTheHeldOneJustBeforeIt) {
  DeviceMap* mapping = OutputMapping(0);
  Track* track = TrackOn(mapping);
  gRenderMidiClockMs = 10;
  core.AuditionNote(token, *track, *mapping, 60, 90, 64, 0);
  EXPECT_TRUE(core.Audition().held);
  gRenderMidiClockMs = 20;
  core.AuditionNote(token, *track, *mapping, 62, 90, 40, 0);
  EXPECT_EQ(Output().LatestTime(), 20000);
  const MidiPortEntry& noteOff = Output().EntryAt(1);
  EXPECT_EQ(noteOff.time, 19999) << "one microsecond before the second note-on";
  EXPECT_EQ(Sent(), (MidiBytesList{{0x90, 60, 90}, {0x90, 60, 0}, {0x90, 62, 90}}));
}

TEST_F(AuditionTest, ReleasingBeforeTheScheduledNoteOffWithdrawsIt) {
  DeviceMap* mapping = OutputMapping(0);
  Track* track = TrackOn(mapping);
  gRenderMidiClockMs = 10;
  core.AuditionNote(token, *track, *mapping, 60, 90, 30, 500000);
  EXPECT_FALSE(core.Audition().held);
  core.ReleaseAuditionNote(100000);
  EXPECT_EQ(core.Audition().noteOffTime, 110000);
  EXPECT_EQ(Sent(), (MidiBytesList{{0x90, 60, 90}, {0x80, 60, 30}}))
      << "one note-off, at the release";
  EXPECT_EQ(driver.SentOn(1).back().ms - driver.SentOn(1).front().ms, 100u);
}

}  // namespace
}  // namespace tarvik_test
