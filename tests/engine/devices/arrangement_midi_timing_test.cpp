// A playing arrangement's notes leave through a MIDI output port on time:
// the players render ahead, the output pump hands the port what falls due,
// the sender sends it on its timer, and the loopback's stamps match the
// notes' times through the tempo map within the port's millisecond.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/players/timed_player.h"
#include "model/events/event.h"
#include "tests/engine/devices/render_midi_fixture.h"
#include "tests/support/event_edits.h"

namespace tarvik_test {
namespace {

class ArrangementMidiTimingTest : public RenderMidiTest {
 protected:
  ~ArrangementMidiTimingTest() override { core.StopAllPlayers(token); }

  // Plays the engine thread's and the MIDI input thread's parts for `ms`
  // milliseconds of the driver's clock: the players render 200 ms ahead
  // every 10 ms, the pump runs and the sender's timer ticks every 1 ms. The
  // engine runs on the system clock (no audio device), the port's clock.
  void Play(std::uint32_t ms) {
    for (std::uint32_t i = 0; i < ms; ++i) {
      gRenderMidiClockMs = driver.nowMs;
      if (i % 10 == 0) core.RenderBlock(token, core.Now() + 200000, nullptr);
      PumpPortQueue(Output(), core.Now(), 0);
      driver.Run(1);
    }
  }
};

TEST_F(ArrangementMidiTimingTest, NotesArriveAtTheirTimesThroughTheTempoMap) {
  arrangement->SetTickBased(token, true);
  auto* slower = CreateEventOf<TempoEvent>();
  slower->Set(32768, 0, 4, 600000);  // 60 quarter notes a minute from the second bar on
  EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(slower, nullptr); });

  Track* track = TrackOn(OutputMapping(3));
  constexpr std::int64_t kAt = 2048, kLength = 700;
  const std::int64_t positions[] = {0, 1000, 7777, 16384, 30000, 40000, 52345};
  auto* sequence = new Sequence(token);
  sequence->AttachChild(token, *project, nullptr);
  EditEvents(token, *sequence, [&](EventEditScope& scope) {
    for (std::int64_t p : positions) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = p;
      note->length = kLength;
      note->note = std::uint8_t(40 + p % 50);
      note->velocity = 100;
      note->releaseVelocity = 64;
      scope.Insert(note, nullptr);
    }
  });
  auto* event = CreateEventOf<SourceEvent>();
  event->Set(kAt, 1 << 20, 0, 1.0, sequence, track);
  EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(event, nullptr); });

  gRenderMidiClockMs = driver.nowMs;
  const std::int64_t start = core.Now();
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  player->StartTopLevel(token, arrangement, nullptr, 0, start);
  Play(std::uint32_t(arrangement->ToMicroseconds(token, kAt + 52345 + kLength) / 1000) + 300);

  struct Due {
    std::int64_t time;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Due> due;
  for (std::int64_t p : positions) {
    const auto note = std::uint8_t(40 + p % 50);
    due.push_back({start + arrangement->ToMicroseconds(token, kAt + p), {0x93, note, 100}});
    due.push_back({start + arrangement->ToMicroseconds(token, kAt + p + kLength - 1), {0x93, note, 0}});
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
  const std::vector<ReadMessage> received = ReadAll(*listener);
  ASSERT_EQ(received.size(), due.size());
  for (std::size_t i = 0; i < due.size(); ++i) {
    EXPECT_EQ(received[i].bytes, due[i].bytes) << i;
    // Sent on the first timer tick at or after the due time.
    EXPECT_GE(received[i].stamp, due[i].time) << i;
    EXPECT_LT(received[i].stamp, due[i].time + 1000) << i;
  }
}

}  // namespace
}  // namespace tarvik_test
