// What a choice in the selector popups makes, with the rack's menu and the
// question run without the lock.
#include "editor/menus/rack_selector_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/views/object_selector_fixture.h"
#include "tests/gui/views/rack_selector_fixture.h"

using namespace tarvik_test;

namespace {

class RackSelectorChoicesTest : public RackSelectorsTest {
 protected:
  RackSelectorChoicesTest() {
    context.makeChoice = RackSelectorChoiceMaker([this](const std::wstring&, const std::wstring& text) {
      questions.push_back(text);
      return answer;
    });
  }

  std::vector<std::wstring> questions;
  int answer = 7;
};

TEST_F(ObjectSelectorItemsTest, AChoiceAssignsTheMappingUndoablyAndTheCurrentOneChangesNothing) {
  Inputs(other);  // ids: midiIn, audioIn
  ASSERT_EQ(ids.size(), 2u);
  const std::int32_t before = arrangement->History().Count();
  EXPECT_TRUE(ApplyInputChoice(*other, 501, 500, ids));
  EXPECT_EQ(other->GetInputMap(), audioIn);
  EXPECT_EQ(arrangement->History().Count(), before + 1);
  EXPECT_FALSE(ApplyInputChoice(*other, 501, 500, ids));
  EXPECT_FALSE(ApplyInputChoice(*other, 502, 500, ids));  // outside the list
  EXPECT_EQ(arrangement->History().Count(), before + 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(other->GetInputMap(), nullptr);

  std::vector<std::int32_t> outputs{output->GetId()};
  EXPECT_TRUE(ApplyDeviceChoice(*other, 700, 700, outputs));
  EXPECT_EQ(other->GetDeviceMap(), output);
  EXPECT_FALSE(ApplyDeviceChoice(*other, 700, 700, outputs));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(other->GetDeviceMap(), nullptr);
}

TEST_F(RackSelectorChoicesTest, TheAssignedMapChangesNothingAndTrackMenuIdsGoToTheTrackMenu) {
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

TEST_F(RackSelectorChoicesTest, ABusSendChosenForAnEffectOffersItsMissingReturnTrack) {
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

TEST_F(RackSelectorChoicesTest, AParameterChoiceMakesOrAssignsParameterTracks) {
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
