// Loop recording of notes over a real-time render core: a take made in one
// loop turn plays on in the turns after the loop jump, so what is recorded
// there goes into the same take.

#include <gtest/gtest.h>

#include <vector>

#include "engine/devices/midi_input_event_ring.h"
#include "model/sequences/sequence.h"
#include "tests/engine/playback/duplex_recording_rig.h"

using namespace tarvik_test;

namespace {

// A quarter note at 120 bpm, in microseconds and in ticks.
constexpr std::int64_t kLoopBeatUs = 500000;
constexpr std::int64_t kLoopBeatTicks = kTicksPerWholeNote / 4;

class LoopRecordingTest : public DuplexRecordingRig {
 protected:
  LoopRecordingTest() {
    track->SetRecordArm(token, false);  // only the note track records
    arrangement->SetTickBased(token, true);
    arrangement->SetLoopRange(token, 0, 4 * kLoopBeatTicks);  // one bar: two seconds
    arrangement->SetLoopEnabled(token, true);
    keys = Add(0);
    auto* midi = MakeObject<DeviceMap>();
    midi->SetMidiOutputPort(token, L"Synth");
    keys->SetDeviceMap(token, midi);
    keys->SetName(token, L"Keys");
    keys->SetRecordArm(token, true);
    core.Rebuild(token);
  }
  void HoldNote(std::int64_t on, std::int64_t off, std::uint8_t note) {
    MidiInputEvent m;
    m.time = on;
    m.status = 0x90;
    m.data1 = note;
    m.data2 = 100;
    core.Recording().RecordNoteOn(*keys, m);
    m.time = off;
    m.status = 0x80;
    m.data2 = 40;
    core.Recording().RecordNoteOff(m);
  }
  // Commit steps until the time reaches `until`, the recording flag kept up
  // as the transport step does.
  void RecordUntil(std::int64_t until) {
    while (core.Now() < until) {
      CommitStep();
      core.UpdateRecordingFlag(token, core.Now());
    }
  }
  struct LoopNote {
    std::int64_t position;
    int note;
    bool operator==(const LoopNote&) const = default;
  };
  std::vector<std::vector<LoopNote>> TakesOfKeys() const {
    std::vector<std::vector<LoopNote>> takes;
    for (const Event* e = keys->FirstEvent(); e != nullptr; e = keys->events.Next(e)) {
      if (!e->IsSeq()) continue;
      auto& notes = takes.emplace_back();
      const auto* sequence = static_cast<const Sequence*>(static_cast<const SourceEvent*>(e)->Source());
      for (const Event* n = sequence->FirstEvent(); n != nullptr; n = sequence->NextEvent(n))
        if (n->IsNote()) notes.push_back({n->position, static_cast<const NoteEvent*>(n)->note});
    }
    return takes;
  }

  Track* keys = nullptr;
};

TEST_F(LoopRecordingTest, ATakeMadeAfterTheLoopJumpWasRenderedAlsoTakesTheNextTurnsNotes) {
  const std::int64_t origin = StartPass()->startTimeLessLatency;
  // A note late in the first turn: its take is made once the render has
  // already jumped back to the loop start.
  HoldNote(origin + 7 * kLoopBeatUs + kLoopBeatUs / 2, origin + 7 * kLoopBeatUs + 3 * kLoopBeatUs / 4, 60);
  RecordUntil(origin + 9 * kLoopBeatUs);
  ASSERT_EQ(TakesOfKeys().size(), 1u);
  // A note on the second beat of the second turn.
  HoldNote(origin + 9 * kLoopBeatUs, origin + 9 * kLoopBeatUs + kLoopBeatUs / 4, 62);
  RecordUntil(origin + 11 * kLoopBeatUs);

  const auto takes = TakesOfKeys();
  ASSERT_EQ(takes.size(), 1u) << "one take for the looped pass";
  EXPECT_EQ(takes[0], (std::vector<LoopNote>{{kLoopBeatTicks, 62}, {3 * kLoopBeatTicks + kLoopBeatTicks / 2, 60}}));
  EXPECT_EQ(keys->FirstEvent()->position, 0);
  EXPECT_EQ(keys->FirstEvent()->End(), 4 * kLoopBeatTicks) << "the take ends at the loop end";
}

}  // namespace
