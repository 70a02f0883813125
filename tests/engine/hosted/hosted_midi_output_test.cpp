// MIDI of a playing arrangement reaching a hosted synth: notes at their
// frames, programs chased once and again after an edit, controllers as on
// a port, auditioned notes with their note-offs, and automation curves
// setting plug-in parameters at their positions.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/hosted/hosted_synth_fixture.h"
#include "tests/support/curve_builders.h"

namespace tarvik_test {
namespace {

using HostedMidiOutputTest = HostedSynthTest;

TEST_F(HostedMidiOutputTest, NotesOfAPlayingArrangementReachTheSynthAtTheirFrames) {
  ASSERT_NE(synth, nullptr);
  constexpr std::int64_t kAt = 4096, kLength = 500;
  PlaceNotes(kAt, kLength, {{0, 60, 100}, {1000, 62, 90}, {7777, 64, 80}, {20000, 67, 70}});
  Rebuild();
  StartArrangement();
  RunBlocks(int(FrameOf(kAt + 21000) / kBlock) + 2);

  std::vector<SynthEvent> expected;
  for (auto [position, note, velocity] : {std::tuple{0, 60, 100}, {1000, 62, 90}, {7777, 64, 80}, {20000, 67, 70}}) {
    expected.push_back({FrameFrom(kAt, kAt + position), 0x92, std::uint8_t(note), std::uint8_t(velocity)});
    expected.push_back({FrameFrom(kAt, kAt + position + kLength - 1), 0x82, std::uint8_t(note), 33});
  }
  std::sort(expected.begin(), expected.end(), [](const SynthEvent& a, const SynthEvent& b) { return a.frame < b.frame; });
  EXPECT_EQ(Received(), expected);
}

TEST_F(HostedMidiOutputTest, AProgramIsChasedOnceAndAgainAfterItsPresetChanged) {
  ASSERT_NE(synth, nullptr);
  Preset* preset = SynthPreset(preset_kind::kProgramBankBoth, 5 | (3 << 7) | (9 << 14));
  synthTrack->SetPreset(token, preset);
  PlaceNotes(4096, 100, {{0, 60, 100}, {2048, 61, 100}});
  Rebuild();  // the routing chases the track's preset
  StartArrangement();
  RunBlocks(int(FrameOf(8192) / kBlock) + 1);
  const std::vector<SynthEvent> received = Received();
  ASSERT_EQ(received.size(), 7u);
  EXPECT_EQ(std::vector<SynthEvent>(received.begin(), received.begin() + 3),
            (std::vector<SynthEvent>{{0, 0xB2, 32, 3}, {1, 0xB2, 0, 9}, {2, 0xC2, 5, 0}}))
      << "bank LSB, bank MSB, program; the notes chase nothing more";
  EXPECT_EQ(received[3].status, 0x92);

  preset->SetProgramNumber(token, 6 | (3 << 7) | (9 << 14));
  core.ApplyPresetChanges(token);
  RunBlocks(1);
  std::vector<SynthEvent> again = Received();
  for (SynthEvent& e : again) e.frame = 0;  // long due: at the next block's start
  EXPECT_EQ(again, (std::vector<SynthEvent>{{0, 0xB2, 32, 3}, {0, 0xB2, 0, 9}, {0, 0xC2, 6, 0}}));
}

TEST_F(HostedMidiOutputTest, APluginProgramPresetIsRequestedOfTheInstanceOnce) {
  ASSERT_NE(synth, nullptr);
  Preset* preset = SynthPreset(preset_kind::kPluginProgram, 2);
  synthTrack->SetPreset(token, preset);
  Rebuild();
  EXPECT_EQ(synth->PendingProgram(), 2);
  EXPECT_EQ(synthInstances.stateRequests, 1);
  core.AuditionNote(token, *synthTrack, *synthMap, 60, 100, 64, 1000);
  EXPECT_EQ(synthInstances.stateRequests, 1) << "the device has the program already";
}

TEST_F(HostedMidiOutputTest, ControllersReachTheSynthAsTheyWouldAPort) {
  ASSERT_NE(synth, nullptr);
  Rebuild();
  const auto parameter = [&](std::uint8_t kind, std::uint8_t number) {
    auto* p = MakeObject<Parameter>();
    p->SetKind(token, kind);
    p->SetControllerNumber(token, number);
    p->SetNumberMsb(token, 1);
    p->SetNumberLsb(token, 2);
    return p;
  };
  struct Case {
    Parameter* parameter;
    std::int32_t value;
    std::vector<SynthEvent> expected;
  };
  const Case cases[] = {
      {parameter(parameter_kind::kController14Bit, 7), 300, {{0, 0xB2, 39, 44}, {0, 0xB2, 7, 2}}},
      {parameter(parameter_kind::kPitchBend, 0), -8192, {{0, 0xE2, 0, 0}}},
      {parameter(parameter_kind::kPitchBend, 0), 8191, {{0, 0xE2, 0x7F, 0x7F}}},
      {parameter(parameter_kind::kRpn, 0), 129, {{0, 0xB2, 101, 1}, {0, 0xB2, 100, 2}, {0, 0xB2, 38, 1}, {0, 0xB2, 6, 1}}},
      {parameter(parameter_kind::kRpn, 0), 5, {{0, 0xB2, 38, 5}, {0, 0xB2, 6, 0}}},  // the number once
      {parameter(parameter_kind::kProgramChange, 0), 12, {{0, 0xC2, 12, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(core.SendController(token, 0, nullptr, synthTrack, synthMap, nullptr, c.parameter, c.value, 0))
        << "nothing went to a port";
    RunBlocks(1);
    std::vector<SynthEvent> received = Received();
    for (SynthEvent& e : received) e.frame = 0;  // sent at once: the next block's start
    EXPECT_EQ(received, c.expected) << int(c.parameter->GetKind()) << " " << c.value;
  }
}

TEST_F(HostedMidiOutputTest, AnAuditionedNoteEndsAtItsDurationOrItsRelease) {
  ASSERT_NE(synth, nullptr);
  Rebuild();
  struct Case {
    std::int64_t releaseAfter;  // 0: not released
    std::int64_t noteOffFrame;  // after the note-on
  };
  for (const Case& c : {Case{0, 4410}, Case{50000, 2205}}) {
    RunBlocks(1);
    const std::int64_t start = core.NowInFrames();
    core.AuditionNote(token, *synthTrack, *synthMap, 60, 90, 40, 100000);
    if (c.releaseAfter > 0) core.ReleaseAuditionNote(c.releaseAfter);
    RunBlocks(30);
    // The note-on is due at once, which the block under way has passed:
    // it opens the next block.
    EXPECT_EQ(Received(),
              (std::vector<SynthEvent>{{start + kBlock, 0x92, 60, 90}, {start + c.noteOffFrame, 0x82, 60, 40}}))
        << "released after " << c.releaseAfter << " us";
  }
}

TEST_F(HostedMidiOutputTest, ACurveSetsThePluginParameterAtItsPoints) {
  ASSERT_NE(synth, nullptr);
  auto* parameter = MakeObject<Parameter>();
  parameter->SetKind(token, parameter_kind::kPlugin);
  parameter->SetPluginParameterIndex(token, 1);
  synthTrack->SetParameter(token, parameter);
  Sequence* curve = MakeCurveSequence(token, *project);
  AddPoints(token, *curve, {{0, 0x20000000, kStep}, {8192, 0x60000000, kStep}});
  AddCurveEvent(token, *arrangement, *synthTrack, {curve, 0, 1 << 20});
  Rebuild();
  StartArrangement();
  const int changeBlock = int(FrameOf(8192) / kBlock);
  RunBlocks(changeBlock);
  EXPECT_EQ(synth->GetParameter(1), 0.25f) << "the first point's value, up to the block before the second";
  RunBlocks(1);
  EXPECT_EQ(synth->GetParameter(1), 0.75f) << "in the block of the second point";
}

}  // namespace
}  // namespace tarvik_test
