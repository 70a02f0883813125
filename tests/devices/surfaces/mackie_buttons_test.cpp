// The buttons of a Mackie surface: track toggles, Select with Control,
// Touch with Select or a V-Pot press (parameter tracks), the
// section buttons, transport requests, the arrangement selection, help
// mode and the keys the function buttons stand for.

#include <gtest/gtest.h>

#include <string>

#include "devices/surfaces/surface_button_table.h"
#include "devices/surfaces/surface_key_events.h"
#include "devices/surfaces/surface_parameter_tracks.h"
#include "editor/tracks/parameter_tracks.h"
#include "engine/play_timeline.h"
#include "model/devices/device_definition.h"
#include "model/devices/parameter.h"
#include "model/arrangement/arrangement.h"
#include "tests/devices/surfaces/surface_fixture.h"

namespace tarvik_test {
namespace {

std::vector<std::string>& KeyLog() {
  static std::vector<std::string> log;
  return log;
}

class ButtonTest : public MackieSurfaceTest {
 protected:
  ButtonTest() {
    KeyLog().clear();
    TheSurfaceKeyEvents() = {[](std::uint8_t key) { KeyLog().push_back("down " + std::to_string(key)); },
                             [](std::uint8_t key) { KeyLog().push_back("up " + std::to_string(key)); }};
  }
  ~ButtonTest() override {
    surfaces.clear();
    TheSurfaceKeyEvents() = SystemSurfaceKeyEvents();
  }

  void Press(int note) { FromDevice({0x90, std::uint8_t(note), 127}); }
  void Release(int note) { FromDevice({0x90, std::uint8_t(note), 0}); }
  void Click(int note) {
    Press(note);
    Release(note);
  }
  std::string Lcd() const { return std::string(surfaces.back()->Output().LcdText()); }
};

TEST_F(ButtonTest, StripButtonsToggleTheirTrackFlagAsUndoSteps) {
  auto tracks = AddMixerTracks(3);
  MakeSurface();
  PlayArrangement();
  Press(surface_note::kSolo + 1);
  EXPECT_TRUE(tracks[1]->Properties().solo);
  Press(surface_note::kShift);
  Press(surface_note::kSolo + 2);
  Release(surface_note::kShift);
  EXPECT_TRUE(tracks[2]->Properties().solo);
  EXPECT_FALSE(tracks[1]->Properties().solo) << "Shift makes it exclusive";
  Press(surface_note::kMute);
  Press(surface_note::kRec);
  EXPECT_TRUE(tracks[0]->Properties().mute);
  EXPECT_TRUE(tracks[0]->Properties().recordArm);
  EXPECT_EQ(arrangement->History().Count(), 4);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(tracks[0]->Properties().recordArm);
  EXPECT_EQ(surfaces.back()->Output().Led(surface_note::kMute), 127);
}

TEST_F(ButtonTest, SelectWithControlSetsZeroDecibelsOnce) {
  auto tracks = AddMixerTracks(2);
  tracks[0]->SetGain(token, 300);
  MakeSurface();
  PlayArrangement();
  Press(surface_note::kControl);
  Press(surface_note::kSelect);
  Press(surface_note::kSelect + 1);  // already at 0 dB
  Release(surface_note::kControl);
  EXPECT_EQ(tracks[0]->GetGain(), 0);
  EXPECT_EQ(arrangement->History().Count(), 1);
}

// With Touch held, Select asks for the strip's level parameter track and a
// V-Pot press for its pan parameter track, made by the editors' own maker:
// once, as one undo step each, and the pan stays as it is.
TEST_F(ButtonTest, TouchWithSelectOrVPotMakesTheLevelOrPanParameterTrack) {
  TheSurfaceParameterTrackMaker() = &NewParameterTrack;
  auto tracks = AddMixerTracks(2);
  auto* mixer = MakeObject<DeviceDefinition>();
  Parameter* parameters[2] = {MakeObject<Parameter>(mixer), MakeObject<Parameter>(mixer)};
  parameters[0]->SetKind(token, parameter_kind::kLevel);
  parameters[1]->SetKind(token, parameter_kind::kPan);
  stereo->SetDeviceDefinition(token, mixer);
  stereo->EnableAudio(token);
  tracks[0]->SetPan(token, 30);
  arrangement->RebuildTrackStructure(token);
  MakeSurface();
  PlayArrangement();
  Press(surface_note::kTouch);
  Press(surface_note::kSelect + 1);
  Press(surface_note::kSelect + 1);  // the track exists already
  Press(surface_note::kVPot);
  Release(surface_note::kTouch);
  TheSurfaceParameterTrackMaker() = nullptr;

  std::vector<std::pair<const Track*, const DatabaseObject*>> made;
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (t->IsParameterTrack()) made.emplace_back(t->GetParent(), t->GetParameter());
  const std::vector<std::pair<const Track*, const DatabaseObject*>> expected = {{tracks[0], parameters[1]},
                                                                                 {tracks[1], parameters[0]}};
  EXPECT_EQ(made, expected);
  EXPECT_EQ(arrangement->History().Count(), 2);
  EXPECT_EQ(tracks[0]->GetPan(), 30);
}

TEST_F(ButtonTest, SectionButtonsShowWhatIsHeld) {
  MakeSurface();
  PlayArrangement();
  SurfaceBankState& bank = surfaces.back()->Bank();
  bank.SetGroupMode(true);
  Press(surface_note::kBusReturns);
  Press(surface_note::kMasterChain);
  EXPECT_TRUE(bank.ShowsMasterChain());
  EXPECT_TRUE(bank.ShowsBusReturns());
  EXPECT_FALSE(bank.ShowsMainTracks());
  EXPECT_FALSE(bank.GroupMode());
  EXPECT_EQ(bank.View(), SurfaceBankState::kMasterChainView);
  Release(surface_note::kBusReturns);
  Release(surface_note::kMasterChain);
  Click(surface_note::kMasterChain);
  EXPECT_TRUE(bank.ShowsMasterChain());
  EXPECT_FALSE(bank.ShowsBusReturns());
}

TEST_F(ButtonTest, TransportButtonsMakeTheirRequests) {
  MakeSurface();
  PlayArrangement();
  for (int note : {surface_note::kStop, surface_note::kPlay, surface_note::kRecord, surface_note::kMetronome,
                   surface_note::kForward})
    Click(note);
  engine.recording = arrangement;
  Click(surface_note::kRecord);
  Click(surface_note::kMarker);  // marker mode on
  Click(surface_note::kBackward);
  EXPECT_EQ(engine.requests, (std::vector<std::string>{"stop", "play", "record on", "metronome on", "next",
                                                       "record off", "previous marker"}));
  EXPECT_EQ(surfaces.back()->Output().Led(surface_note::kMarker), 127);

  Click(surface_note::kLoop);
  EXPECT_TRUE(arrangement->IsLoopEnabled());
  Click(surface_note::kPunchOut);
  EXPECT_TRUE(arrangement->IsPunchOutEnabled());
}

TEST_F(ButtonTest, PlayAndStopLightAsTheArrangementStartsAndStops) {
  MakeSurface();
  PlayArrangement();
  const MackieOutputState& output = surfaces.back()->Output();
  EXPECT_EQ(output.Led(surface_note::kStop), 127);
  EXPECT_EQ(output.Led(surface_note::kPlay), 0);
  arrangement->GetPlayTimeline()->Append(0, 0);  // a player starts
  Deliver();
  EXPECT_EQ(output.Led(surface_note::kStop), 0);
  EXPECT_EQ(output.Led(surface_note::kPlay), 127);
  arrangement->GetPlayTimeline()->Truncate(token, 0, 0);  // and stops
  Deliver();
  EXPECT_EQ(output.Led(surface_note::kStop), 127);
  EXPECT_EQ(output.Led(surface_note::kPlay), 0);
}

TEST_F(ButtonTest, ArrangementSelectionScrollsAndPowersOn) {
  auto* second = new Arrangement(token);
  second->AttachChild(token, *project, nullptr);
  second->SetName(token, L"Second");
  arrangement->SetName(token, L"First");
  engine.arrangements = {arrangement, second};
  MackieControlSurface& surface = MakeSurface();
  EXPECT_EQ(surface.DisplayMode(), MackieControlSurface::kArrangementMode) << "nothing plays";
  surface.ShowArrangementList();
  EXPECT_EQ(Lcd().substr(0, 19), "Select arrangement:");
  EXPECT_EQ(Lcd().substr(56, 5), "First");
  EXPECT_EQ(Lcd().substr(107), " 1/2") << "ends at the last offset";
  FromDevice({0xB0, 0x3C, 0x05});  // jog five steps: stops at the last
  EXPECT_EQ(surface.SelectedArrangement(), 1);
  EXPECT_EQ(Lcd().substr(56, 6), "Second");
  EXPECT_EQ(Lcd().substr(107), " 2/2");
  Press(surface_note::kVPot + 4);  // a V-Pot press acts as Power
  EXPECT_EQ(engine.requests, (std::vector<std::string>{"power on"}));

  second->SetName(token, L"Renamed");
  engine.arrangementsChanged.Emit();
  Deliver();
  EXPECT_EQ(Lcd().substr(56, 7), "Renamed");
}

TEST_F(ButtonTest, HelpShowsTheButtonAndScrollsItsText) {
  AddMixerTracks(2);
  MakeSurface();
  PlayArrangement();
  Press(surface_note::kHelpSetup);
  EXPECT_EQ(surfaces.back()->DisplayMode(), MackieControlSurface::kHelpMode);
  EXPECT_EQ(surfaces.back()->Output().Led(surface_note::kHelpSetup), 1);
  EXPECT_EQ(Lcd().substr(0, 5), "Help:");

  const std::string& help = SurfaceButtonAt(surface_note::kRec + 2).help;
  Press(surface_note::kRec + 2);
  EXPECT_EQ(Lcd().substr(0, 14), "Help: Rec Ch.3");
  EXPECT_EQ(Lcd().substr(56), help.substr(0, 55));
  EXPECT_EQ(Lcd()[53], ' ');
  EXPECT_EQ(Lcd()[54], '\x7E') << "more text follows";
  EXPECT_FALSE(arrangement->FirstListedTrack()->Properties().recordArm) << "help only";

  FromDevice({0xB0, 0x10, 0x03});  // a V-Pot three steps on
  EXPECT_EQ(Lcd().substr(56), help.substr(3, 55));
  EXPECT_EQ(Lcd()[53], '\x7F');
  FromDevice({0xB0, 0x10, 0x7F});  // far back: stops at the start
  EXPECT_EQ(Lcd().substr(56), help.substr(0, 55));

  Press(surface_note::kOption);
  EXPECT_EQ(Lcd().substr(0, 12), "Help: Option");
  EXPECT_TRUE(KeyLog().empty()) << "no keys in help mode";
  Press(0x28);
  EXPECT_EQ(Lcd().substr(56, 18), "<Currently unused>");
  EXPECT_EQ(Lcd()[54], ' ');

  Press(surface_note::kHelpSetup);
  EXPECT_EQ(surfaces.back()->DisplayMode(), MackieControlSurface::kMixerMode);
  EXPECT_EQ(Lcd().substr(0, 7), "A      ");
}

TEST_F(ButtonTest, FunctionButtonsSendKeys) {
  MakeSurface();
  PlayArrangement();
  Click(surface_note::kF1 + 2);
  Click(surface_note::kTab);
  Click(surface_note::kUndo);
  Press(surface_note::kControl);
  Click(surface_note::kRedo);
  EXPECT_EQ(surfaces.back()->Modifiers(), MackieControlSurface::kControlBit);
  const std::vector<std::string> expected = {
      "down 114", "up 114", "down 9", "up 9",
      "down 17", "down 90", "up 90", "up 17",  // Undo: Control and Z
      "down 17", "down 89", "up 89",            // Redo with Control held: Y only
  };
  EXPECT_EQ(KeyLog(), expected);
  KeyLog().clear();
  surfaces.clear();
  EXPECT_EQ(KeyLog(), (std::vector<std::string>{"up 17"})) << "held keys are let go";
}

}  // namespace
}  // namespace tarvik_test
