// What an arrangement player queues on a track's port besides notes: its
// parameter and SysEx events at their times, the parameter values it
// chased when it starts mid-arrangement, and the withdrawal of a player's
// notes when it stops early.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/players/timed_player.h"
#include "engine/midi/midi_output_pump.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "tests/engine/devices/render_midi_fixture.h"
#include "tests/support/event_edits.h"

namespace tarvik_test {
namespace {

struct QueuedBytes {
  std::int64_t time;
  std::vector<std::uint8_t> bytes;
  bool operator==(const QueuedBytes&) const = default;
  friend void PrintTo(const QueuedBytes& q, std::ostream* out) {
    *out << q.time << ":";
    for (std::uint8_t b : q.bytes) *out << " " << int(b);
  }
};

class ArrangementEventOutputTest : public RenderMidiTest {
 protected:
  ArrangementEventOutputTest() { track = TrackOn(OutputMapping(2)); }
  ~ArrangementEventOutputTest() override { core.StopAllPlayers(token); }

  Parameter* MidiParameter(std::uint8_t kind, std::uint8_t number, std::int32_t from, std::int32_t to) {
    auto* p = MakeObject<Parameter>();
    p->SetKind(token, kind);
    p->SetControllerNumber(token, number);
    p->SetRange(token, from, to, from, from);
    return p;
  }
  ParamEvent* AddParam(std::int64_t position, Parameter* parameter, std::int32_t value) {
    auto* e = CreateEventOf<ParamEvent>();
    e->Set(position, value, parameter, track);
    EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(e, nullptr); });
    return e;
  }
  SysExEvent* AddSysEx(std::int64_t position, std::vector<std::uint8_t> bytes) {
    auto* e = CreateEventOf<SysExEvent>();
    e->position = position;
    e->SetData(bytes.data(), std::uint32_t(bytes.size()));
    e->SetTrack(track);
    EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(e, nullptr); });
    return e;
  }
  std::int64_t TimeOf(std::int64_t position) { return start + arrangement->ToMicroseconds(token, position); }

  // Starts the arrangement at a position and renders its first 3 seconds.
  TimedPlayer* PlayFrom(std::int64_t position, bool muted = false) {
    start = core.Now() + 10000;
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, position, start);
    player->muted = muted;
    core.RenderBlock(token, start + 3000000, nullptr);
    start -= arrangement->ToMicroseconds(token, position);
    return player;
  }

  // The waiting (not withdrawn) entries of the output queue, in queue order.
  std::vector<QueuedBytes> Queued() {
    std::vector<QueuedBytes> queued;
    MidiPortQueue& queue = Output();
    for (std::int32_t i = queue.ReadIndex(); i != queue.WriteIndex(); i = (i + 1) % MidiPortQueue::kCapacity) {
      const MidiPortEntry& e = queue.EntryAt(i);
      if (e.status == 0 || e.withdrawn != 0) continue;
      if (e.sysEx != nullptr)
        queued.push_back({e.time, {e.sysEx.get(), e.sysEx.get() + e.length}});
      else if (e.length == 2)
        queued.push_back({e.time, {e.status, e.data1}});
      else
        queued.push_back({e.time, {e.status, e.data1, e.data2}});
    }
    return queued;
  }

  Track* track = nullptr;
  std::int64_t start = 0;
};

TEST_F(ArrangementEventOutputTest, ParameterAndSysExEventsGoToTheTracksPortAtTheirTimes) {
  Parameter* volume = MidiParameter(parameter_kind::kControlChange, 7, 0, 127);
  AddParam(300, volume, 100);
  AddSysEx(200, {0xF0, 0x43, 0x10, 0x4C, 0xF7});
  AddParam(100, MidiParameter(parameter_kind::kPitchBend, 0, -8192, 8191), -8192);
  const TimedPlayer* player = PlayFrom(0);
  EXPECT_EQ(Queued(), (std::vector<QueuedBytes>{{TimeOf(100), {0xE2, 0x00, 0x00}},
                                                {TimeOf(200), {0xF0, 0x43, 0x10, 0x4C, 0xF7}},
                                                {TimeOf(300), {0xB2, 7, 100}}}));
  std::vector<std::int64_t> recorded;
  for (const auto* r = player->sentControllers.First(); r != nullptr; r = player->sentControllers.Next(r))
    recorded.push_back(r->time);
  EXPECT_EQ(recorded, (std::vector<std::int64_t>{TimeOf(100), TimeOf(200), TimeOf(300)}))
      << "each message is kept for a withdrawal";
  ASSERT_NE(player->sentControllers.First(), nullptr);
  EXPECT_EQ(player->sentControllers.First()->trackTag, track->GetId());
  EXPECT_EQ(Sent(), (MidiBytesList{{0xE2, 0x00, 0x00}, {0xF0, 0x43, 0x10, 0x4C, 0xF7}, {0xB2, 7, 100}}));
}

TEST_F(ArrangementEventOutputTest, MutedEventsPlayersAndInactiveTracksSendNothing) {
  struct Case {
    const char* name;
    bool eventMuted, playerMuted, trackSilenced, trackInactive;
  };
  const Case cases[] = {
      {"muted event", true, false, false, false},
      {"muted player", false, true, false, false},
      {"track silenced by mute or solo", false, false, true, false},
      {"inactive track", false, false, false, true},
  };
  Parameter* volume = MidiParameter(parameter_kind::kControlChange, 7, 0, 127);
  SysExEvent* sysEx = AddSysEx(200, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  ParamEvent* param = AddParam(300, volume, 100);
  for (const Case& c : cases) {
    for (Event* e : {static_cast<Event*>(sysEx), static_cast<Event*>(param)})
      e->flags = std::uint8_t(c.eventMuted ? e->flags | event_flags::kMuted : e->flags & ~event_flags::kMuted);
    track->silent = c.trackSilenced;
    track->MutableDerived().unloaded = c.trackInactive;
    PlayFrom(0, c.playerMuted);
    EXPECT_TRUE(Queued().empty()) << c.name;
    core.StopAllPlayers(token);
  }
}

TEST_F(ArrangementEventOutputTest, AStartMidwaySendsTheChasedValuesBeforeTheFirstEvent) {
  Parameter* volume = MidiParameter(parameter_kind::kControlChange, 7, 0, 127);
  Parameter* bend = MidiParameter(parameter_kind::kPitchBend, 0, -8192, 8191);
  Parameter* offset = MidiParameter(parameter_kind::kControlChange, 10, 20, 90);
  AddParam(0, volume, 10);
  AddParam(100, volume, 99);
  AddParam(150, bend, -100);
  AddParam(160, offset, 77);
  AddParam(500, volume, 30);
  PlayFrom(200);
  // -100 (8092 above the bottom) comes back through the fraction the chase keeps.
  EXPECT_EQ(Queued(), (std::vector<QueuedBytes>{{TimeOf(200), {0xB2, 7, 99}},
                                                {TimeOf(200), {0xE2, 8092 & 0x7F, 8092 >> 7}},
                                                {TimeOf(200), {0xB2, 10, 77}},
                                                {TimeOf(500), {0xB2, 7, 30}}}));
}


// Three notes of a sequence on the track: one over before the stop, one
// sounding across it, one starting after it. All queued ahead, note-offs
// included, before the stop.
class NoteWithdrawalTest : public ArrangementEventOutputTest {
 protected:
  NoteWithdrawalTest() {
    arrangement->SetTickBased(token, true);  // 16384 ticks a quarter note, 500 ms
    auto* sequence = new Sequence(token);
    sequence->AttachChild(token, *project, nullptr);
    EditEvents(token, *sequence, [&](EventEditScope& scope) {
      for (const auto& [position, length, note] : kNotes) {
        auto* e = CreateEventOf<NoteEvent>();
        e->position = position;
        e->length = length;
        e->note = note;
        e->velocity = 100;
        e->releaseVelocity = 64;
        scope.Insert(e, nullptr);
      }
    });
    auto* event = CreateEventOf<SourceEvent>();
    event->Set(0, 1 << 20, 0, 1.0, sequence, track);
    EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(event, nullptr); });
  }
  struct NoteSpec {
    std::int64_t position, length;
    std::uint8_t note;
  };
  static constexpr NoteSpec kNotes[] = {{0, 8000, 60}, {16384, 32768, 62}, {65536, 1000, 64}};

  std::int64_t On(int i) { return TimeOf(kNotes[i].position); }
  std::int64_t Off(int i) { return TimeOf(kNotes[i].position + kNotes[i].length - 1); }
};

TEST_F(NoteWithdrawalTest, AStopEndsTheSoundingNoteAndWithdrawsTheLaterOne) {
  TimedPlayer* player = PlayFrom(0);
  ASSERT_EQ(Queued().size(), 6u) << "every note and note-off queued ahead";
  const std::int64_t stop = TimeOf(32768);
  player->Stop(token, stop, false);
  EXPECT_EQ(Queued(), (std::vector<QueuedBytes>{{On(0), {0x92, 60, 100}},
                                                {Off(0), {0x92, 60, 0}},
                                                {On(1), {0x92, 62, 100}},
                                                {stop, {0x92, 62, 0}}}));
}

TEST_F(NoteWithdrawalTest, AFinalStopEndsANoteAlreadySentShortlyAfterItsStart) {
  PlayFrom(0);
  PumpPortQueue(Output(), On(0), 0);  // the first note-on leaves; its note-off is still waiting
  core.StopAllPlayers(token);
  EXPECT_EQ(Queued(), (std::vector<QueuedBytes>{{On(0) + 5000, {0x92, 60, 0}}}))
      << "nothing else of the player is left";
}

}  // namespace
}  // namespace tarvik_test
