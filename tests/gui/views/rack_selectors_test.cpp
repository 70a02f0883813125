// The rack's selector popups: which list the device selector shows, and
// what a choice makes, with the menu and the question run without the lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/views/object_selector_menu.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

constexpr int kFirst = ObjectSelectorMenu::kRackFirstId;

class RackSelectorsTest : public ArrangementTest {
 protected:
  RackSelectorsTest() {
    output = Map(L"Out");
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    reverb = Map(L"Reverb");
    reverb->SetPluginFile(token, L"verb.dll", 1, 0);
    reverb->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    reverb->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    synth = MakeObject<DeviceMap>();
    synth->SetName(token, L"Synth");
    synth->EnableMidiOutput(token);
    auto* definition = MakeObject<DeviceDefinition>();
    synth->SetDeviceDefinition(token, definition);
    cutoff = MakeObject<Parameter>(definition);
    cutoff->SetName(token, L"Cutoff");
    drive = MakeObject<Parameter>(definition);
    drive->SetName(token, L"Drive");
    // top -> effect -> source, and a second top-level track (so there is no
    // master chain).
    top = Add(0);
    top->SetDeviceMap(token, output);
    effect = Add(1);
    effect->SetDeviceMap(token, reverb);
    source = Add(2);
    source->SetDeviceMap(token, synth);
    Add(0);
    arrangement->RebuildTrackStructure(token);
    context.track = source;
    context.trackMenuCommand = [this](int id) { trackMenuCommands.push_back(id); };
    context.askBusReturn = [this](const std::wstring&, const std::wstring& text) {
      questions.push_back(text);
      return answer;
    };
  }
  DeviceMap* Map(const wchar_t* name) {
    auto* map = MakeObject<DeviceMap>();
    map->SetName(token, name);
    map->EnableAudio(token);
    return map;
  }
  // Runs the popup with the fixture's hold released; the menu "chooses"
  // the item with the given text (or an id when it is a number).
  int Choose(RackSelector selector, Track* track, const std::wstring& choice, bool replace = false) {
    context.track = track;
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    token.Release();
    const int chosen = ObjectSelectorMenu::RunRackSelector(selector, menu, context, replace, [&] {
      menuRanUnlocked = ProjectLock::Global().Inspect().idle;
      for (const std::wstring& line : sink.log) {
        const std::size_t space = line.find(L' ');
        if (space != std::wstring::npos && line.substr(space + 1) == choice)
          return std::stoi(line.substr(line.find(L':') + 1));
      }
      return std::stoi(choice);
    });
    token.AcquireExclusive();
    return chosen;
  }
  std::vector<std::wstring> DeviceList(Track& track) {
    RecordingMenuSink sink;
    std::vector<std::int32_t> ids;
    {
      MenuBuilder menu(sink);
      ObjectSelectorMenu::AddRackDeviceItems(menu, kFirst, token, track, ids);
    }
    return sink.log;
  }

  DeviceMap *output, *reverb, *synth;
  Parameter *cutoff, *drive;
  Track *top, *effect, *source;
  RackSelectorContext context;
  std::vector<int> trackMenuCommands;
  std::vector<std::wstring> questions;
  int answer = 7;
  bool menuRanUnlocked = false;
};

using Lines = std::vector<std::wstring>;

TEST_F(RackSelectorsTest, TheDeviceSelectorListsOutputsForATopLevelTrackEffectsForAHostAndDevicesForASource) {
  EXPECT_EQ(DeviceList(*top), (Lines{L"1:33456 Out", L"1:check 33456"}));
  EXPECT_EQ(DeviceList(*effect),
            (Lines{L"1:33456 Reverb", L"1:check 33456", L"1:---", L"1:32977 Unassign: Reverb"}));
  EXPECT_EQ(DeviceList(*source), (Lines{L"1:33456 Synth", L"1:check 33456", L"1:---", L"1:32977 Unassign: Synth"}));
}

TEST_F(RackSelectorsTest, TheAssignedMapChangesNothingAndTrackMenuIdsGoToTheTrackMenu) {
  const std::int32_t steps = arrangement->History().Count();
  EXPECT_EQ(Choose(RackSelector::Device, effect, L"Reverb"), kFirst);
  EXPECT_TRUE(menuRanUnlocked);
  EXPECT_EQ(arrangement->History().Count(), steps);
  EXPECT_TRUE(questions.empty());

  EXPECT_EQ(Choose(RackSelector::Device, effect, L"Unassign: Reverb"), 32977);
  EXPECT_EQ(Choose(RackSelector::Input, source, L"0"), 0);  // dismissed
  EXPECT_EQ(trackMenuCommands, (std::vector<int>{32977}));
  EXPECT_EQ(effect->GetDeviceMap(), reverb);
  EXPECT_EQ(arrangement->History().Count(), steps);
}

TEST_F(RackSelectorsTest, ABusSendChosenForAnEffectOffersItsMissingReturnTrack) {
  auto* send = Map(L"Bus 1");
  send->SetBusIndex(token, 1);
  send->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  auto* busReturn = Map(L"Bus 1 Return");
  busReturn->SetBusIndex(token, 1);
  busReturn->SetAudioInputChannels(token, channel_layout::kStereo, 0);

  EXPECT_GT(Choose(RackSelector::Device, effect, L"Bus 1"), kFirst);
  EXPECT_EQ(effect->GetDeviceMap(), send);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(L"'Bus 1'"), std::wstring::npos);
  const auto returnTracks = [&] {
    int n = 0;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      n += t->GetDeviceMap() == busReturn;
    return n;
  };
  EXPECT_EQ(returnTracks(), 0) << "answered no";

  // Chosen again after an undo, and answered yes.
  ASSERT_TRUE(Undo());
  answer = 6;
  Choose(RackSelector::Device, effect, L"Bus 1");
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(returnTracks(), 1);
}

TEST_F(RackSelectorsTest, AParameterChoiceMakesOrAssignsParameterTracks) {
  // On the source track: a new parameter track, which takes the focus.
  ASSERT_NE(arrangement->GetFocusTrack(), nullptr);
  Choose(RackSelector::Parameter, source, L"Cutoff");
  Track* lane = arrangement->TrackAfter(source);
  ASSERT_NE(lane, nullptr);
  ASSERT_TRUE(lane->IsParameterTrack());
  EXPECT_EQ(lane->GetParameter(), cutoff);
  EXPECT_EQ(arrangement->GetFocusTrack(), lane);

  struct Case {
    bool replace;
    const wchar_t* choice;
    const Parameter* laneParameter;  // the lane's parameter afterwards
    int newTracks;
  };
  const Case cases[] = {
      {true, L"Drive", drive, 0},    // replace: the lane gets the parameter
      {false, L"Drive", cutoff, 1},  // the lane keeps its own; Drive gets a track
      {false, L"Cutoff", cutoff, 0}, // its own track exists: nothing new
  };
  for (const Case& c : cases) {
    const int tracks = arrangement->GetTrackCount();
    const std::int32_t steps = arrangement->History().Count();
    Choose(RackSelector::Parameter, lane, c.choice, c.replace);
    EXPECT_EQ(lane->GetParameter(), c.laneParameter) << c.choice << c.replace;
    EXPECT_EQ(arrangement->GetTrackCount(), tracks + c.newTracks) << c.choice << c.replace;
    if (arrangement->History().Count() != steps) {
      ASSERT_TRUE(Undo());
    }
  }
}

}  // namespace
