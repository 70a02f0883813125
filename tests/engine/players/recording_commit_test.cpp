// The recording commit over real players: recorded notes become note takes
// on armed tracks (from the bar line, or the punch-in position), takes grow
// bar by bar, controller values become parameter events, and the whole
// pass is one undo step of the arrangement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/date_time.h"
#include "core/text/utf8.h"
#include "engine/devices/midi_input_event_ring.h"
#include "devices/hosting/parameter_change_queue.h"
#include "engine/playback/recording/recorder.h"
#include "engine/players/curve_player.h"
#include "model/devices/device_definition.h"
#include "model/devices/parameter.h"
#include "model/sequences/undo_history.h"
#include "tests/engine/players/player_rig.h"

namespace tarvik_test {
namespace {

// A quarter note at 120 bpm, in microseconds and in ticks.
constexpr std::int64_t kRecordingBeatUs = 500000;
// The same span as the constant above: 16384 ticks last 500000 µs at this tempo. A note played n
// beats after the start in microseconds is therefore expected at n beats in ticks.
constexpr std::int64_t kRecordingBeatTicks = kTicksPerWholeNote / 4;

// Runs the recorder without rendering a block. Each test starts the arrangement, hands in input
// stamped relative to the player's start, then calls CommitRecording with a later engine time. The
// results depend on those passed times, not on how long the test takes.
class RecordingCommitTest : public PlayerRig {
 protected:
  RecordingCommitTest() {
    // Replaces the sample-based setting of PlayerRig, because takes are checked in ticks and bars
    // here.
    arrangement->SetTickBased(token, true);
    auto* midi = MakeObject<DeviceMap>();
    midi->SetMidiOutputPort(token, L"Synth");
    // Takes the place of the audio output map the rig gave the track, so the track now plays to a
    // MIDI port.
    track->SetDeviceMap(token, midi);
    track->SetName(token, L"Keys");
    track->SetRecordArm(token, true);
    // The rig's own route casts whatever it is handed to a SoundPlayer. With this off,
    // TrackRouteOf falls back to the lookup of RenderCore.
    core.routed = false;
    core.SetRecordTarget(token, arrangement);
  }
  // Runs before the rig's destructor, so the record target is cleared while the arrangement, the
  // players and the audio are still there.
  ~RecordingCommitTest() override { core.SetRecordTarget(token, nullptr); }

  TimedPlayer* StartRecording(std::int64_t position = 0) {
    TimedPlayer* player = PlayArrangement(position);
    // The flag is worked out for the time passed in, here one microsecond into playing. With a
    // punch-in later than that this helper does not fit, and the punch test makes the call itself.
    core.UpdateRecordingFlag(token, player->startTimeLessLatency + 1);
    EXPECT_TRUE(core.IsRecording());
    return player;
  }
  static MidiInputEvent Message(std::int64_t time, std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
    MidiInputEvent m;
    m.time = time;
    m.status = status;
    m.data1 = d1;
    m.data2 = d2;
    return m;
  }
  // A note held from `on` to `off` (engine microseconds).
  void PlayNote(std::int64_t on, std::int64_t off, std::uint8_t note, std::uint8_t velocity = 100) {
    // Both messages are handed over at once, and their stamps alone carry the duration. The note
    // is thus already closed at the next commit, even if `off` lies after that commit's time.
    core.Recording().RecordNoteOn(*track, Message(on, 0x90, note, velocity));
    // The release names no track, so it has to find its open note from the message: same pitch,
    // and channel nibble 0 as in 0x90.
    core.Recording().RecordNoteOff(Message(off, 0x80, note, 40));
  }
  // Collects the sequence events in track order and passes over other kinds. The pointers are a
  // snapshot, so ask again after an undo or redo.
  std::vector<SourceEvent*> Takes(const Track& on) {
    std::vector<SourceEvent*> takes;
    for (Event* e = on.FirstEvent(); e != nullptr; e = on.events.Next(e))
      if (e->IsSeq()) takes.push_back(static_cast<SourceEvent*>(e));
    return takes;
  }
  // A note as it lies in the take's sequence: its position counts from the start of the take, not
  // of the arrangement.
  struct Note {
    std::int64_t position, length;
    int note;
    bool operator==(const Note&) const = default;
  };
  static std::vector<Note> NotesOf(const SourceEvent& take) {
    std::vector<Note> notes;
    // Unchecked cast: the take must be one whose source is a sequence, as those from Takes are.
    const auto* sequence = static_cast<const Sequence*>(take.Source());
    for (const Event* e = sequence->FirstEvent(); e != nullptr; e = sequence->NextEvent(e))
      if (e->IsNote()) notes.push_back({e->position, e->length, static_cast<const NoteEvent*>(e)->note});
    return notes;
  }
};

TEST_F(RecordingCommitTest, NotesBecomeATakeFromTheBarLineThatGrowsBarByBar) {
  const TimedPlayer* player = StartRecording();
  const std::int64_t origin = player->startTimeLessLatency;
  // In 4/4 the second bar covers beats 4 to 8. A note at beat 5 gives a take at beat 4, and inside
  // it the note lies at 5 - 4 = 1 beat.
  PlayNote(origin + 5 * kRecordingBeatUs, origin + 6 * kRecordingBeatUs, 60);  // in the second bar
  core.CommitRecording(token, origin + 7 * kRecordingBeatUs);

  ASSERT_EQ(Takes(*track).size(), 1u);
  SourceEvent* take = Takes(*track)[0];
  EXPECT_EQ(take->position, 4 * kRecordingBeatTicks) << "the take starts at the bar line before the note";
  EXPECT_EQ(take->length, 4 * kRecordingBeatTicks) << "and reaches the next bar line";
  EXPECT_TRUE(take->IsSelected());
  EXPECT_EQ(NotesOf(*take), (std::vector<Note>{{kRecordingBeatTicks, kRecordingBeatTicks, 60}}));
  // rfind with start 0 returns 0 just when the name begins with "Keys"; whatever follows the track
  // name is left open.
  EXPECT_EQ(static_cast<const Sequence*>(take->Source())->GetName().rfind(L"Keys", 0), 0u)
      << "named for recording on the track";

  // Beat 9 is past the take's end at beat 8. The commit extends it to the bar line at beat 12,
  // which makes 12 - 4 = 8 beats, and the note lands at 9 - 4 = 5.
  PlayNote(origin + 9 * kRecordingBeatUs, origin + 10 * kRecordingBeatUs, 62);  // the third bar
  core.CommitRecording(token, origin + 11 * kRecordingBeatUs);
  ASSERT_EQ(Takes(*track).size(), 1u) << "the running take grows instead";
  // Read through the pointer from the first commit: the take is extended in place, not replaced by
  // a longer one.
  EXPECT_EQ(take->length, 8 * kRecordingBeatTicks);
  EXPECT_EQ(NotesOf(*take), (std::vector<Note>{{kRecordingBeatTicks, kRecordingBeatTicks, 60}, {5 * kRecordingBeatTicks, kRecordingBeatTicks, 62}}));
  EXPECT_TRUE(core.Recording().ClosedNotes().IsEmpty()) << "committed notes go back to the pool";
}

TEST_F(RecordingCommitTest, APunchedInTakeStartsAtThePunchInAndANoteAcrossPunchOutEndsThere) {
  // Beats 3 to 6 are no bar lines, which tells punch positions apart from the bar rounding of the
  // test above.
  arrangement->SetPunchRange(token, 3 * kRecordingBeatTicks, 6 * kRecordingBeatTicks);
  arrangement->SetPunchInEnabled(token, true);
  arrangement->SetPunchOutEnabled(token, true);
  TimedPlayer* player = PlayArrangement(0);
  const std::int64_t origin = player->startTimeLessLatency;
  // Just inside the punch range. One microsecond after the start, where StartRecording asks, would
  // still be ahead of the punch-in.
  core.UpdateRecordingFlag(token, origin + 3 * kRecordingBeatUs + 1);
  ASSERT_TRUE(core.IsRecording());
  PlayNote(origin + 1 * kRecordingBeatUs, origin + 2 * kRecordingBeatUs, 50);  // before the punch-in: dropped
  PlayNote(origin + 4 * kRecordingBeatUs, origin + 8 * kRecordingBeatUs, 60);  // held across the punch-out
  core.CommitRecording(token, origin + 9 * kRecordingBeatUs);

  ASSERT_EQ(Takes(*track).size(), 1u);
  const SourceEvent* take = Takes(*track)[0];
  EXPECT_EQ(take->position, 3 * kRecordingBeatTicks);
  EXPECT_EQ(take->End(), 6 * kRecordingBeatTicks);
  // The note starts at 4 - 3 = 1 beat in the take and is cut from 4 beats to 6 - 4 = 2.
  EXPECT_EQ(NotesOf(*take), (std::vector<Note>{{kRecordingBeatTicks, 2 * kRecordingBeatTicks, 60}}));
}

TEST_F(RecordingCommitTest, ANoteInsideTheSamePitchIsDroppedAndOneBeforeItIsCut) {
  const TimedPlayer* player = StartRecording();
  const std::int64_t origin = player->startTimeLessLatency;
  PlayNote(origin + kRecordingBeatUs, origin + 3 * kRecordingBeatUs, 60);
  // Commits the first note on its own, so that the next three meet a note already in the take.
  core.CommitRecording(token, origin + 3 * kRecordingBeatUs + 1);
  PlayNote(origin + 2 * kRecordingBeatUs, origin + 2 * kRecordingBeatUs + 100000, 60);  // inside: dropped
  // Starts earlier than the note already committed. Beats 0 to 2 would overlap beats 1 to 3, so
  // one beat is left of it.
  PlayNote(origin + 0, origin + 2 * kRecordingBeatUs, 60);                     // before it: cut at its start
  PlayNote(origin + 2 * kRecordingBeatUs, origin + 4 * kRecordingBeatUs, 64);            // another pitch: kept
  core.CommitRecording(token, origin + 4 * kRecordingBeatUs);
  ASSERT_EQ(Takes(*track).size(), 1u);
  EXPECT_EQ(NotesOf(*Takes(*track)[0]),
            (std::vector<Note>{{0, kRecordingBeatTicks, 60}, {kRecordingBeatTicks, 2 * kRecordingBeatTicks, 60}, {2 * kRecordingBeatTicks, 2 * kRecordingBeatTicks, 64}}));
}

TEST_F(RecordingCommitTest, ATrackThatHoldsOtherEventsGetsANotesTrackForItsTakes) {
  auto* parameter = MakeObject<Parameter>();
  auto* held = CreateEventOf<ParamEvent>();
  // A parameter event directly on the track is enough to make it unfit for takes, though it is
  // armed.
  held->Set(0, 1, parameter, track);
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(held, nullptr);
    scope.Commit();
  }
  const TimedPlayer* player = StartRecording();
  const std::int64_t origin = player->startTimeLessLatency;
  PlayNote(origin + kRecordingBeatUs, origin + 2 * kRecordingBeatUs, 60);
  core.CommitRecording(token, origin + 3 * kRecordingBeatUs);

  EXPECT_TRUE(Takes(*track).empty());
  Track* notes = arrangement->TrackAfter(track);
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->GetName(), L"Keys Notes");
  // One level deeper than the recording track, so the new track is nested below it.
  EXPECT_EQ(notes->GetLevel(), track->GetLevel() + 1);
  ASSERT_EQ(Takes(*notes).size(), 1u) << "the new track records the take";
  EXPECT_EQ(NotesOf(*Takes(*notes)[0]), (std::vector<Note>{{kRecordingBeatTicks, kRecordingBeatTicks, 60}}));
  // Ends playing before the undo, which removes a track that belongs to the playing arrangement.
  core.StopAllPlayers(token);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->TrackAfter(track), nullptr) << "the track goes with the pass";
}

TEST_F(RecordingCommitTest, NothingIsCommittedOnATrackThatIsNotArmed) {
  // Recording still switches on, as StartRecording checks. Arming decides track by track what is
  // kept, not whether the engine records.
  track->SetRecordArm(token, false);
  const TimedPlayer* player = StartRecording();
  PlayNote(player->startTimeLessLatency + kRecordingBeatUs, player->startTimeLessLatency + 2 * kRecordingBeatUs, 60);
  core.CommitRecording(token, player->startTimeLessLatency + 3 * kRecordingBeatUs);
  EXPECT_TRUE(Takes(*track).empty());
  // A pass that recorded nothing must not leave an empty undo step behind.
  EXPECT_TRUE(arrangement->History().Empty());
  EXPECT_TRUE(core.Recording().ClosedNotes().IsEmpty()) << "the note is discarded";
}

TEST_F(RecordingCommitTest, ControllerValuesBecomeParameterEventsOnOneNewParameterTrack) {
  auto* definition = MakeObject<DeviceDefinition>();
  static_cast<DeviceMap*>(track->GetDeviceMap())->SetDeviceDefinition(token, definition);
  // Created below the definition that the track's device map points to. That links controller 7 in
  // the messages to this parameter.
  auto* volume = MakeObject<Parameter>(definition);
  volume->SetKind(token, parameter_kind::kControlChange);
  volume->SetControllerNumber(token, 7);
  volume->SetRange(token, 0, 127, 0, 0);
  const TimedPlayer* player = StartRecording();
  const std::int64_t origin = player->startTimeLessLatency;
  // Two values at beat 1, then one at beat 2. The later call wins at the shared position, so 20
  // remains and 10 is gone.
  core.Recording().RecordController(*track, Message(origin + kRecordingBeatUs, 0xB0, 7, 10), 10);
  core.Recording().RecordController(*track, Message(origin + kRecordingBeatUs, 0xB0, 7, 20), 20);  // same place
  core.Recording().RecordController(*track, Message(origin + 2 * kRecordingBeatUs, 0xB0, 7, 30), 30);
  core.CommitRecording(token, origin + 3 * kRecordingBeatUs);

  Track* lane = arrangement->TrackAfter(track);
  ASSERT_NE(lane, nullptr);
  EXPECT_TRUE(lane->IsParameterTrack());
  EXPECT_EQ(lane->GetName(), L"Parameter Events");
  EXPECT_EQ(lane->GetLevel(), track->GetLevel() + 1);
  std::vector<std::pair<std::int64_t, std::int32_t>> values;
  for (Event* e = lane->FirstEvent(); e != nullptr; e = lane->events.Next(e))
    if (e->IsParam()) values.emplace_back(e->position, static_cast<ParamEvent*>(e)->value);
  EXPECT_EQ(values, (std::vector<std::pair<std::int64_t, std::int32_t>>{{kRecordingBeatTicks, 20}, {2 * kRecordingBeatTicks, 30}}))
      << "a value recorded twice at one position leaves one event";
}

TEST_F(RecordingCommitTest, APluginParameterIsRecordedAsACurveUntilItsTouchEnds) {
  auto* definition = MakeObject<DeviceDefinition>();
  static_cast<DeviceMap*>(track->GetDeviceMap())->SetDeviceDefinition(token, definition);
  auto* cutoff = MakeObject<Parameter>(definition);
  cutoff->SetName(token, L"Cutoff");
  cutoff->SetKind(token, parameter_kind::kPlugin);
  // Must equal the index set in `change` below, which is what ties an incoming change to this
  // parameter.
  cutoff->SetPluginParameterIndex(token, 2);
  cutoff->SetRecordAsCurve(token, true);
  const TimedPlayer* player = StartRecording();
  const std::int64_t origin = player->startTimeLessLatency;
  // Stamps on the millisecond clock for engine times.
  const std::int64_t stampOffset = core.Clock().EngineToStampOffset();
  auto change = [&](std::int64_t time, std::int32_t touch, float value) {
    ParameterChange c;
    // Engine microseconds are shifted to the stamp clock, then divided down to milliseconds. This
    // drops up to 999 µs, about 33 ticks at this tempo, so a recorded point may lie slightly
    // before its beat.
    c.time = std::int32_t((time + stampOffset) / 1000);
    c.index = 2;
    c.kind = touch;
    c.value = value;
    core.Recording().RecordParameterChange(*track, c);
  };
  // The touch begins at beat 1 and has no end yet, so the commit at beat 3 has to leave the stroke
  // open.
  change(origin + kRecordingBeatUs, kParameterBeginEdit, 0.25f);
  change(origin + 2 * kRecordingBeatUs, kParameterValueChange, 0.5f);
  core.CommitRecording(token, origin + 3 * kRecordingBeatUs);

  Track* lane = arrangement->TrackAfter(track);
  ASSERT_NE(lane, nullptr);
  EXPECT_TRUE(lane->IsParameterTrack());
  EXPECT_EQ(lane->GetParameter(), cutoff);
  EXPECT_EQ(lane->GetName(), L"Cutoff");
  CurvePlayer* curve = nullptr;
  // The lane did not exist when playing started, so its player must have been added during the
  // commit. It is found by kind and by the lane it plays.
  for (EventPlayer* q = core.ActivePlayers().First(); q != nullptr; q = core.ActivePlayers().Next(q))
    if (q->kind == EventPlayer::kCurvePlayer && q->track.Get() == lane) curve = static_cast<CurvePlayer*>(q);
  ASSERT_NE(curve, nullptr) << "the new lane plays along";
  EXPECT_TRUE(curve->recorder.IsActive()) << "a stroke is in progress";
  ASSERT_NE(lane->FirstEvent(), nullptr);
  EXPECT_TRUE(lane->FirstEvent()->IsSeq()) << "the values went into a curve event";
  // Locate answers in units of kFractionOne; the division brings it to the 0 to 1 scale of the
  // plug-in values.
  EXPECT_NEAR(double(curve->recorder.Locate(token, 2 * kRecordingBeatTicks)) / kFractionOne, 0.5, 0.01);

  change(origin + 3 * kRecordingBeatUs, kParameterEndEdit, 0.75f);
  core.CommitRecording(token, origin + 4 * kRecordingBeatUs);
  EXPECT_FALSE(curve->recorder.IsActive()) << "the end of the touch closes the stroke";
  EXPECT_TRUE(curve->rereadMark);
  ASSERT_EQ(arrangement->History().Count(), 1) << "curve and lane are part of the one pass";
}

TEST_F(RecordingCommitTest, TheWholePassUndoesAsOneStepAndRedoesExactly) {
  // Taken before the pass starts, because its name carries the start time.
  const FileTime before = CurrentFileTime();
  const TimedPlayer* player = StartRecording();
  const std::int64_t origin = player->startTimeLessLatency;
  PlayNote(origin + kRecordingBeatUs, origin + 2 * kRecordingBeatUs, 60);
  core.CommitRecording(token, origin + 3 * kRecordingBeatUs);
  PlayNote(origin + 5 * kRecordingBeatUs, origin + 6 * kRecordingBeatUs, 62);
  core.CommitRecording(token, origin + 7 * kRecordingBeatUs);
  core.StopAllPlayers(token);
  ASSERT_EQ(Takes(*track).size(), 1u);
  // Copied out as plain values, so the comparison after the redo does not rely on events that the
  // undo took off the track.
  const std::vector<Note> recorded = NotesOf(*Takes(*track)[0]);
  const std::int64_t length = Takes(*track)[0]->length;
  ASSERT_EQ(recorded.size(), 2u);

  // Two commits, one entry: the second one joins the step that the first one opened.
  ASSERT_EQ(arrangement->History().Count(), 1);
  // Named with the system's short date and time of the pass's start.
  const std::wstring name = arrangement->History().First()->GetName();
  // The clock may pass into the next minute between `before` and the start of the pass, so the
  // name may match either the earlier or the later time.
  const std::wstring expected[] = {L"Recording started at " + FormatDateTime(before),
                                   L"Recording started at " + FormatDateTime(CurrentFileTime())};
  EXPECT_TRUE(name == expected[0] || name == expected[1]) << ToUtf8(name) << " / " << ToUtf8(expected[0]);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Takes(*track).empty());
  ASSERT_TRUE(Redo());
  ASSERT_EQ(Takes(*track).size(), 1u);
  EXPECT_EQ(Takes(*track)[0]->length, length);
  EXPECT_EQ(NotesOf(*Takes(*track)[0]), recorded);
}

}  // namespace
}  // namespace tarvik_test
