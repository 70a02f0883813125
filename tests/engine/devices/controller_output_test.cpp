// Parameter values the render core sends to a track's port: the preset
// chased first unless that would undo the value, and each queued message
// remembered for the player that sent it.

#include <gtest/gtest.h>

#include "tests/engine/devices/render_midi_fixture.h"
#include "tests/support/fake_event_player.h"

namespace tarvik_test {
namespace {

class ControllerOutputTest : public RenderMidiTest {
 protected:
  ControllerOutputTest() {
    mapping = OutputMapping(2);
    track = TrackOn(mapping);
    preset = MakeObject<Preset>();
    preset->SetKind(token, preset_kind::kProgramBankMsb);
    preset->SetProgramNumber(token, (7 << 14) | 9);  // bank MSB 7, program 9
  }

  Parameter* MidiParameter(std::uint8_t kind, std::uint8_t number = 0) {
    auto* p = MakeObject<Parameter>();
    p->SetKind(token, kind);
    p->SetControllerNumber(token, number);
    return p;
  }

  bool Send(const Parameter* parameter, std::int32_t value, EventPlayer* player = nullptr) {
    return core.SendController(token, 1000000, player, track, mapping, preset, parameter, value, 5);
  }

  DeviceMap* mapping = nullptr;
  Track* track = nullptr;
  Preset* preset = nullptr;
};

TEST_F(ControllerOutputTest, AFourteenBitControllerChasesThePresetFirst) {
  EXPECT_TRUE(Send(MidiParameter(parameter_kind::kController14Bit, 7), 300));
  EXPECT_EQ(Sent(), (MidiBytesList{{0xB2, 0, 7}, {0xC2, 9}, {0xB2, 121, 0}, {0xB2, 39, 44}, {0xB2, 7, 2}}))
      << "the chase goes out 500 ms ahead of the value";
  EXPECT_TRUE(Send(MidiParameter(parameter_kind::kController14Bit, 7), 300));
  EXPECT_EQ(Sent(), (MidiBytesList{{0xB2, 39, 44}, {0xB2, 7, 2}})) << "the device has the preset now";
}

TEST_F(ControllerOutputTest, TheBankSelectThePresetMakesAndProgramChangesNeverChase) {
  EXPECT_TRUE(Send(MidiParameter(parameter_kind::kControlChange, 0), 3));
  EXPECT_TRUE(Send(MidiParameter(parameter_kind::kProgramChange), 4));
  EXPECT_EQ(Sent(), (MidiBytesList{{0xB2, 0, 3}, {0xC2, 4}}));
  EXPECT_TRUE(Send(MidiParameter(parameter_kind::kControlChange, 1), 3));
  EXPECT_EQ(Sent(), (MidiBytesList{{0xB2, 0, 7}, {0xC2, 9}, {0xB2, 1, 3}, {0xB2, 121, 0}}))
      << "another controller chases the program the program change replaced";
}

TEST_F(ControllerOutputTest, EachQueuedMessageIsRecordedForThePlayerInTimeOrder) {
  preset = nullptr;
  FakeEventPlayer player{EventPlayer::kSequencePlayer, &core};
  core.SendController(token, 2000, &player, track, mapping, nullptr, MidiParameter(0, 1), 129, 5);
  core.SendController(token, 1000, &player, track, mapping, nullptr, MidiParameter(0xB0, 1), 1, 6);
  std::vector<std::pair<std::int64_t, std::uint32_t>> records;
  for (auto* r = player.sentControllers.First(); r != nullptr; r = player.sentControllers.Next(r))
    records.push_back({r->time, r->queueId});
  EXPECT_EQ(records, (std::vector<std::pair<std::int64_t, std::uint32_t>>{{1000, 2}, {2000, 0}, {2000, 1}}));
  EXPECT_EQ(player.sentControllers.First()->trackTag, 6u);
  GiveBackRecords(player);
}

TEST_F(ControllerOutputTest, NothingWithoutAPortOrParameter) {
  EXPECT_FALSE(core.SendController(token, 0, nullptr, track, mapping, nullptr, nullptr, 1, 0));
  auto* elsewhere = MakeObject<DeviceMap>();
  elsewhere->SetMidiOutputPort(token, L"Gone");
  EXPECT_FALSE(core.SendController(token, 0, nullptr, track, elsewhere, nullptr, MidiParameter(0xB0, 1), 1, 0));
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace tarvik_test
