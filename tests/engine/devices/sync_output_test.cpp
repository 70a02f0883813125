// What a playing arrangement sends to a MIDI output with MTC and timing
// clock on, and the metronome's MIDI click, read back on the loopback port.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/midi/midi_port_queue.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "tests/engine/devices/render_midi_fixture.h"

namespace tarvik_test {
namespace {

class SyncOutputTest : public RenderMidiTest {
 protected:
  // 120 quarter notes a minute: a quarter lasts 0.5 s.
  SyncOutputTest() { arrangement->SetTickBased(token, true); }
  ~SyncOutputTest() override { core.StopAllPlayers(token); }

  // Plays the arrangement from its start at 10 ms and renders up to the
  // horizon; what the port sent comes back.
  MidiBytesList PlayUntil(std::int64_t horizon) {
    core.SetMetronomeObject(token, arrangement);
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, 10000);
    core.RenderBlock(token, horizon, nullptr);
    return Sent();
  }
  static std::size_t CountOf(const MidiBytesList& sent, std::uint8_t status) {
    return std::size_t(std::count_if(sent.begin(), sent.end(),
                                     [&](const auto& m) { return !m.empty() && m[0] == status; }));
  }
};

TEST_F(SyncOutputTest, TimeCodeAndClockFollowTheFullFrameAtTheStart) {
  Output().mtc = 1;
  Output().timingClock = 1;
  // Up to just before 0.5 s after the start: 24 frames a second give 48
  // quarter frames, a quarter note 24 clocks.
  const MidiBytesList sent = PlayUntil(10000 + 499000);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], (std::vector<std::uint8_t>{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(CountOf(sent, 0xF1), 48u);
  EXPECT_EQ(CountOf(sent, 0xF8), 24u);
  // The first quarter frames carry 00:00:00:00 piece by piece.
  std::vector<std::uint8_t> pieces;
  for (const auto& m : sent)
    if (m.size() == 2 && m[0] == 0xF1 && pieces.size() < 8) pieces.push_back(m[1]);
  EXPECT_EQ(pieces, (std::vector<std::uint8_t>{0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70}));
}

TEST_F(SyncOutputTest, NoSyncOutputWhenThePortDoesNotAskForIt) {
  const MidiBytesList sent = PlayUntil(600000);
  EXPECT_EQ(CountOf(sent, 0xF0) + CountOf(sent, 0xF1) + CountOf(sent, 0xF8), 0u);
}

TEST_F(SyncOutputTest, TheMidiClickPlaysTheBarAndBeatNotesOnTheNamedPort) {
  struct Case {
    const wchar_t* port;
    std::size_t notes;
  } cases[] = {{L"", 2}, {L"Loop B", 2}, {L"Loop C", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.port)));
    core.metronome.useMidi = true;
    core.metronome.midiInterfaceId = c.port;
    core.metronome.midiChannel = 9;
    core.ApplySettings(token);
    const MidiBytesList sent = PlayUntil(10000 + 600000);
    std::vector<std::vector<std::uint8_t>> noteOns;
    for (const auto& m : sent)
      if (m.size() == 3 && m[0] == 0x99 && m[2] != 0) noteOns.push_back(m);
    ASSERT_EQ(noteOns.size(), c.notes);
    if (c.notes == 2) {
      EXPECT_EQ(noteOns[0], (std::vector<std::uint8_t>{0x99, 60, 127}));
      EXPECT_EQ(noteOns[1], (std::vector<std::uint8_t>{0x99, 48, 80}));
      // Each click's note ends (a note-on of velocity 0).
      EXPECT_EQ(std::count(sent.begin(), sent.end(), std::vector<std::uint8_t>{0x99, 60, 0}), 1);
    }
    core.StopAllPlayers(token);
    core.SetMetronomeObject(token, nullptr);
  }
}

}  // namespace
}  // namespace tarvik_test
