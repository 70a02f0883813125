// Which tracks the strips show, and what faders, V-Pots and the jog wheel
// do to them: banks with pull-back, one undo step per fader gesture, pan
// steps, cursor moves by eighth notes.

#include <gtest/gtest.h>

#include "devices/surfaces/surface_key_events.h"
#include "model/arrangement/arrangement.h"
#include "tests/devices/surfaces/surface_fixture.h"

namespace tarvik_test {
namespace {

using BankTest = MackieSurfaceTest;

MidiBytes FaderTo(int fader, int position) {
  return {std::uint8_t(0xE0 + fader), std::uint8_t(position << 4 & 0x7F), std::uint8_t(position >> 3 & 0x7F)};
}
MidiBytes Touch(int fader, bool on) { return {0x90, std::uint8_t(0x68 + fader), std::uint8_t(on ? 127 : 0)}; }
MidiBytes Button(int note, bool on) { return {0x90, std::uint8_t(note), std::uint8_t(on ? 127 : 0)}; }
MidiBytes VPot(int strip, int steps) {
  return {0xB0, std::uint8_t(0x10 + strip), std::uint8_t(steps < 0 ? 0x40 | -steps : steps)};
}
MidiBytes Jog(int steps) { return {0xB0, 0x3C, std::uint8_t(steps < 0 ? 0x40 | -steps : steps)}; }

std::wstring Names(const MackieControlSurface& surface) {
  std::wstring names;
  for (int i = 0; i < 8; ++i) {
    const Track* t = surface.StripTrack(i);
    names += t != nullptr ? t->GetName() : L"-";
  }
  return names;
}

TEST_F(BankTest, MainAndExtensionShowOneBankAndShortBanksArePulledBack) {
  AddMixerTracks(10);
  MackieControlSurface& main = MakeSurface(0);
  MackieControlSurface& extension = MakeSurface(8, main.SharedBank());
  PlayArrangement();
  EXPECT_EQ(main.Bank().ChannelCount(), 16);
  EXPECT_EQ(Names(main), L"ABCDEFGH");
  EXPECT_EQ(Names(extension), L"IJ------");

  main.Bank().SetBankOffset(8);
  Deliver();
  EXPECT_EQ(main.Bank().BankOffset(), 0) << "ten tracks fill no second bank of sixteen";
  EXPECT_EQ(Names(main), L"ABCDEFGH");

  // Channel numbers follow the strips.
  main.AssignChannelNumbers(token);
  extension.AssignChannelNumbers(token);
  EXPECT_EQ(main.StripTrack(3)->surfaceStrip, 3);
  EXPECT_EQ(extension.StripTrack(1)->surfaceStrip, 9);
}

TEST_F(BankTest, BankAndChannelButtonsMoveEveryUnitOfTheBank) {
  AddMixerTracks(26);
  MackieControlSurface& main = MakeSurface(0);
  MackieControlSurface& extension = MakeSurface(8, main.SharedBank());
  PlayArrangement();
  FromDevice(Button(0x2F, true), &main);  // Bank right
  EXPECT_EQ(Names(main), L"IJKLMNOP");
  EXPECT_EQ(Names(extension), L"QRSTUVWX");
  FromDevice(Button(0x30, true), &extension);  // Channel left on the other unit
  EXPECT_EQ(Names(main), L"HIJKLMNO");
  FromDevice(Button(0x2E, true), &main);  // Bank left past the start
  EXPECT_EQ(main.Bank().BankOffset(), 0);
  EXPECT_EQ(Names(main), L"ABCDEFGH");
}

TEST_F(BankTest, StripsShowGainAsFaderPositionsAndPanAsRings) {
  auto tracks = AddMixerTracks(3);
  tracks[0]->SetGain(token, 0);
  tracks[1]->SetGain(token, 1200);
  tracks[2]->SetGain(token, -4800);
  tracks[1]->SetPan(token, -100);
  tracks[2]->SetPan(token, 100);
  MakeSurface();
  PlayArrangement();
  const auto faders = SentStartingWith(0xE0);
  EXPECT_EQ(faders, (std::vector<MidiBytes>{FaderTo(0, 776)}));
  EXPECT_EQ(SentStartingWith(0xE1), std::vector<MidiBytes>{}) << "taken already";
  const MackieOutputState& out = surfaces.back()->Output();
  EXPECT_EQ(out.Fader(1), 1023);
  EXPECT_EQ(out.Fader(2), 0);
  EXPECT_EQ(out.Ring(0), 0x46);
  EXPECT_EQ(out.Ring(1), 1);
  EXPECT_EQ(out.Ring(2), 11);
  EXPECT_EQ(out.LcdText().substr(0, 14), "A      B      ");
}

TEST_F(BankTest, FaderGestureOverTwoTracksIsOneUndoStep) {
  auto tracks = AddMixerTracks(2);
  MakeSurface();
  PlayArrangement();
  FromDevice(Touch(0, true));
  FromDevice(Touch(1, true));
  FromDevice(FaderTo(0, 700));
  FromDevice(FaderTo(1, 900));
  FromDevice(FaderTo(0, 600));
  FromDevice(Touch(0, false));
  FromDevice(Touch(1, false));
  UndoHistory& history = arrangement->History();
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(tracks[0]->GetGain(), -670);
  EXPECT_EQ(tracks[1]->GetGain(), 602);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(tracks[0]->GetGain(), 0);
  EXPECT_EQ(tracks[1]->GetGain(), 0);
  ASSERT_TRUE(Redo());

  // A new touch is a new step; an undo in the middle of a gesture too.
  FromDevice(Touch(0, true));
  FromDevice(FaderTo(0, 776));
  EXPECT_EQ(history.Count(), 2);
  ASSERT_TRUE(Undo());
  FromDevice(FaderTo(0, 500));
  EXPECT_EQ(history.Count(), 2);
  EXPECT_EQ(history.Last()->GetName(), L"Set gain value");
}

TEST_F(BankTest, FaderMovesEchoTheGainTheTrackTook) {
  auto tracks = AddMixerTracks(1);
  MakeSurface();
  PlayArrangement();
  Sent();
  FromDevice(FaderTo(0, 1023));
  EXPECT_EQ(tracks[0]->GetGain(), 1200);
  EXPECT_EQ(SentStartingWith(0xE0), (std::vector<MidiBytes>{FaderTo(0, 1023)}));
  FromDevice(FaderTo(0, 776));
  EXPECT_EQ(tracks[0]->GetGain(), 0);
  EXPECT_EQ(SentStartingWith(0xE0), (std::vector<MidiBytes>{FaderTo(0, 776)}));
  // The lowest positions all give -48 dB, which shows as 0.
  FromDevice(FaderTo(0, 3));
  EXPECT_EQ(tracks[0]->GetGain(), -4800);
  EXPECT_EQ(SentStartingWith(0xE0), (std::vector<MidiBytes>{FaderTo(0, 0)}));
}

TEST_F(BankTest, FaderHeldByAnotherSurfaceIgnoresThisOne) {
  auto tracks = AddMixerTracks(1);
  MackieControlSurface& first = MakeSurface();
  MackieControlSurface& second = MakeSurface();
  PlayArrangement();
  FromDevice(Touch(0, true), &first);
  FromDevice(FaderTo(0, 900), &second);
  EXPECT_EQ(tracks[0]->GetGain(), 0);
  EXPECT_NE(second.Output().Fader(0), 900) << "not echoed as taken";
  FromDevice(Touch(0, false), &first);
  FromDevice(FaderTo(0, 900), &second);
  EXPECT_EQ(tracks[0]->GetGain(), 602);
}

TEST_F(BankTest, VPotStepsPanByFiveOrByOneWithShift) {
  TheSurfaceKeyEvents() = {[](std::uint8_t) {}, [](std::uint8_t) {}};
  auto tracks = AddMixerTracks(2);  // one track alone would be the master chain
  MakeSurface();
  PlayArrangement();
  Connect();
  FromDevice(VPot(0, 3));
  EXPECT_EQ(tracks[0]->GetPan(), 15);
  FromDevice(Button(0x46, true));  // Shift
  FromDevice(VPot(0, 3));
  EXPECT_EQ(tracks[0]->GetPan(), 18);
  FromDevice(VPot(0, -30));
  EXPECT_EQ(tracks[0]->GetPan(), -12);
  FromDevice(Button(0x46, false));
  EXPECT_EQ(arrangement->History().Count(), 1) << "turns merge while nothing else happened";
  FromDevice(Button(0x20, true));  // V-Pot press centres
  EXPECT_EQ(tracks[0]->GetPan(), 0);
  TheSurfaceKeyEvents() = SystemSurfaceKeyEvents();
}

TEST_F(BankTest, JogMovesByEighthNotesOrTenthsOfASecond) {
  arrangement->SetTickBased(token, true);
  MakeSurface();
  PlayArrangement();
  engine.playPosition = 100;
  FromDevice(Jog(2));
  FromDevice(Jog(-1));
  engine.playPosition = 0;
  FromDevice(Jog(-1));
  EXPECT_EQ(engine.positions, (std::vector<std::int64_t>{16384, 8192, 0}));

  arrangement->SetTickBased(token, false);
  arrangement->SetSampleRate(token, 48000);
  engine.positions.clear();
  engine.playPosition = 1000;
  FromDevice(Jog(3));
  EXPECT_EQ(engine.positions, (std::vector<std::int64_t>{1000 + 3 * 4800}));
}

}  // namespace
}  // namespace tarvik_test

namespace tarvik_test {
namespace {

using GroupBankTest = MackieSurfaceTest;

TEST_F(GroupBankTest, GroupModeShowsTheGroupFirstAndItsChildren) {
  Track* group = Add(1);
  group->SetName(token, L"Group");
  group->SetGroupTrack(token, true);
  for (wchar_t name : {L'a', L'b', L'c'}) {
    Track* child = Add(2);
    child->SetName(token, std::wstring(1, name));
  }
  Track* other = Add(1);
  other->SetName(token, L"Other");
  arrangement->RebuildTrackStructure(token);
  MackieControlSurface& surface = MakeSurface();
  PlayArrangement();
  surface.Bank().SetGroupTrack(group);
  surface.Bank().SetGroupMode(true);
  Deliver();
  EXPECT_EQ(surface.StripTrack(0), group);
  EXPECT_EQ(surface.StripTrack(1)->GetName(), L"a");
  EXPECT_EQ(surface.StripTrack(3)->GetName(), L"c");
  EXPECT_EQ(surface.StripTrack(4), nullptr);
  const std::string_view lcd = surface.Output().LcdText();
  EXPECT_EQ(lcd.substr(0, 6), "Group ");
  EXPECT_EQ(lcd[7], '|');
  EXPECT_EQ(lcd[63], '|');
  EXPECT_EQ(surface.Output().Led(0x4F), 127) << "Group LED";
  EXPECT_EQ(surface.Output().Led(0x4B), 0) << "sections are off in group mode";
}

}  // namespace
}  // namespace tarvik_test

#include "actions/curves/curve_recorder.h"
#include "model/devices/parameter.h"

namespace tarvik_test {
namespace {

using ParameterStripTest = MackieSurfaceTest;

TEST_F(ParameterStripTest, FaderWritesTheCurveWhileHeld) {
  AddMixerTracks(1);
  Track* lane = Add(1);
  lane->SetName(token, L"Level");
  lane->SetParameterTrack(token, true);
  lane->SetParameter(token, MakeObject<Parameter>());
  arrangement->RebuildTrackStructure(token);
  arrangement->SetTickBased(token, true);
  MackieControlSurface& surface = MakeSurface();
  PlayArrangement();
  ASSERT_EQ(surface.StripTrack(1), lane);
  EXPECT_EQ(surface.Output().Ring(1), 0) << "parameter strips show no ring";

  FromDevice({0x91, 0x69, 127});  // touch fader 1 (note on any channel)
  EXPECT_EQ(surface.Output().Led(0x01), 127) << "Rec LED while held";
  const int steps = arrangement->History().Count();
  FromDevice({0xE1, std::uint8_t(512 << 4 & 0x7F), std::uint8_t(512 >> 3)});
  FromDevice({0x90, 0x69, 0});
  EXPECT_EQ(surface.Output().Led(0x01), 0);
  EXPECT_GT(arrangement->History().Count(), steps) << "the first stroke also makes the curve event";
  EXPECT_EQ(lane->GetGain(), 0) << "no gain change on a parameter strip";

  CurveRecorder reader;
  reader.Attach(lane);
  reader.Locate(token, 0);
  EXPECT_NEAR(reader.CurrentValue(), 512.0 / 1023.0, 0.01);

  // The next gesture, with Rec grabbing the fader: one more stroke.
  const int before = arrangement->History().Count();
  FromDevice({0x90, 0x01, 127});
  FromDevice({0xE1, std::uint8_t(256 << 4 & 0x7F), std::uint8_t(256 >> 3)});
  FromDevice({0xE1, std::uint8_t(300 << 4 & 0x7F), std::uint8_t(300 >> 3)});
  FromDevice({0x90, 0x01, 0});
  EXPECT_EQ(arrangement->History().Count(), before + 1);
  reader.Attach(lane);
  reader.Locate(token, 0);
  EXPECT_NEAR(reader.CurrentValue(), 300.0 / 1023.0, 0.01);
  EXPECT_FALSE(lane->Properties().recordArm) << "Rec grabs a parameter strip's fader";
}

}  // namespace
}  // namespace tarvik_test
