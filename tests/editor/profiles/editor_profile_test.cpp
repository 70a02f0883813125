#include "editor/profiles/editor_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/plain_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/toolbar_catalogue.h"
#include "editor/profiles/toolbar_region_type.h"
#include "tests/app/setup/setup_file_fixture.h"
#include "tests/support/recording_signal.h"

namespace {

class EditorProfileTest : public tarvik_test::SetupFileTest {
 protected:
  ~EditorProfileTest() override { SignalQueue::DeliverPending(); }

  // A profile read from [P] and the region sections after it.
  void LoadFrom(EditorProfile& profile, const std::string& text) {
    auto setup = SetupWith(text);
    profile.Load(*setup, "P");
  }
  std::string Written(const EditorProfile& profile) {
    return SavedText([&](IniFile& setup) { profile.Save(setup, "P"); });
  }
};

std::vector<std::string> KeysOf(const EditorProfile& profile) {
  std::vector<std::string> keys;
  for (const RegionType* r = profile.Regions().First(); r != nullptr; r = profile.Regions().Next(r))
    keys.emplace_back(r->Key());
  return keys;
}

TEST_F(EditorProfileTest, RegionsOfTheStoredCount) {
  struct Case {
    const char* text;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"[P]\r\nName=X\r\n[PRegion1]\r\nRegionType=Tracks\r\n", {}},
      {"[P]\r\nRegionCount=0\r\n[PRegion1]\r\nRegionType=Tracks\r\n", {}},
      // The regions end at the first missing section, whatever the count.
      {"[P]\r\nRegionCount=3\r\n[PRegion1]\r\nRegionType=Space\r\n[PRegion3]\r\nRegionType=Tracks\r\n",
       {"Space"}},
      {"[P]\r\nRegionCount=2000000000\r\n[PRegion1]\r\nRegionType=Space\r\n[PRegion2]\r\nRegionType=Tracks\r\n",
       {"Space", "Tracks"}},
      {"[P]\r\nRegionCount=3\r\n[PRegion1]\r\nRegionType=PianoRoll\r\n[PRegion2]\r\nRegionType=Meter\r\n"
       "[PRegion3]\r\nRegionType=Wave\r\n[PRegion4]\r\nRegionType=Curve\r\n",
       {"Notes", "Velocity"}},
      {"[P]\r\nRegionCount=2\r\n[PRegion1]\r\nHeight=3\r\n[PRegion2]\r\nRegionType=Mixer\r\n", {"Mixer"}},
  };
  for (const Case& c : cases) {
    EditorProfile profile;
    LoadFrom(profile, c.text);
    EXPECT_EQ(KeysOf(profile), c.keys) << c.text;
    EXPECT_EQ(profile.Regions().Count(), c.keys.size());
  }
}

TEST_F(EditorProfileTest, KindFromTheRegions) {
  using K = RegionKind;
  struct Case {
    std::vector<RegionKind> kinds;
    EditorProfileKind kind;
    bool ruler;
  };
  const Case cases[] = {
      {{}, EditorProfileKind::kGeneric, false},
      {{K::kNotes, K::kTracks}, EditorProfileKind::kArrangement, false},
      {{K::kTimeRuler, K::kMixer}, EditorProfileKind::kArrangement, true},
      {{K::kCurve, K::kNotes}, EditorProfileKind::kNote, false},
      {{K::kCurve, K::kVelocity}, EditorProfileKind::kNote, false},
      {{K::kCurve}, EditorProfileKind::kCurve, false},
      {{K::kChannels, K::kTimeRuler}, EditorProfileKind::kSound, true},
      {{K::kSpace, K::kToolbar, K::kNavigator}, EditorProfileKind::kGeneric, false},
  };
  for (const Case& c : cases) {
    EditorProfile profile;
    for (RegionKind kind : c.kinds) profile.InsertRegion(RegionTypeFactoryById(int(kind)), nullptr, true);
    EXPECT_EQ(profile.Kind(), c.kind) << c.kinds.size();
    EXPECT_EQ(profile.HasTimeRuler(), c.ruler) << c.kinds.size();
    EXPECT_FALSE(profile.HasPlayButton());
  }
}

TEST_F(EditorProfileTest, AChangedToolbarRecomputesThePlayButtonFlag) {
  EditorProfile profile;
  tarvik_test::DeliveryLog log;
  tarvik_test::RecordingSignal layout(log, "regions", Signal::kImmediate);
  layout.ConnectTo(profile.RegionsChanged);
  auto& toolbar = static_cast<ToolbarRegionType&>(
      profile.InsertRegion(std::make_unique<ToolbarRegionType>(), nullptr, true));
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"regions"}));
  toolbar.elementIds = {65760, toolbar_element::kPlay};
  toolbar.Changed.Emit();
  SignalQueue::DeliverPending();
  EXPECT_TRUE(profile.HasPlayButton());
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"regions"}));
  profile.DeleteRegion(&toolbar);
  EXPECT_FALSE(profile.HasPlayButton());
  EXPECT_EQ(profile.Regions().Count(), 0u);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"regions"}));
}

TEST_F(EditorProfileTest, SettingKeys) {
  EditorProfile profile;
  LoadFrom(profile,
           "[P]\r\nName=Caf\xC3\xA9\r\nLastLeftPaneWidth=wide\r\nFollowFocusTrack=true\r\nFollowPlayCursor=1\r\n"
           "LastTool=ZOOMXY\r\nSnapEnabled=0\r\nGrid=16t\r\nRegionToggleTempo=0\r\n");
  EXPECT_EQ(profile.Name(), L"Caf\u00e9");
  EXPECT_EQ(profile.lastLeftPaneWidth, 50);
  EXPECT_FALSE(profile.followFocusTrack);
  EXPECT_TRUE(profile.followControlSurface);
  EXPECT_TRUE(profile.followPlayCursor);
  EXPECT_EQ(profile.lastTool, 9);
  EXPECT_FALSE(profile.snapEnabled);
  EXPECT_EQ(profile.grid, 36);
  EXPECT_FALSE(profile.regionToggleTempo);
  LoadFrom(profile, "[P]\r\nLastTool=Hammer\r\nGrid=17\r\nLastLeftPaneWidth=120\r\n");
  EXPECT_EQ(profile.lastTool, 9);
  EXPECT_EQ(profile.grid, 36);
  EXPECT_EQ(profile.lastLeftPaneWidth, 120);
}

TEST_F(EditorProfileTest, SavesEveryKeyAndTheRegionSections) {
  EditorProfile profile;
  LoadFrom(profile,
           "[P]\r\nName=Mine\r\nRegionCount=2\r\nShowHints=1\r\nGrid=bar\r\n[PRegion1]\r\nRegionType=PianoRoll\r\n"
           "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\nKeyboardContrast=100\r\n[PRegion2]\r\n"
           "RegionType=Space\r\nHeight=2\r\nFill=Recess\r\nUseAsDrag=0\r\n");
  // The Notes section writes the rest of its own keys after the heights.
  const std::string written = Written(profile);
  EXPECT_EQ(written.substr(0, written.find("GhostEventOpacity=")),
            "[P]\r\nName=Mine\r\nRegionCount=2\r\nLastLeftPaneWidth=50\r\nFollowFocusTrack=1\r\n"
            "FollowControlSurface=1\r\nFollowPlayCursor=0\r\nLastTool=Select\r\nSnapEnabled=1\r\nSnapClosest=1\r\n"
            "SnapPrevious=0\r\nSnapRelative=1\r\nSnapEditCursor=1\r\nGrid=Bar\r\nRegionToggleNavigator=1\r\n"
            "RegionToggleMarker=1\r\nRegionToggleTempo=1\r\nRegionToggleVelocity=1\r\nShowHints=1\r\n\r\n"
            "[PRegion1]\r\nRegionType=Notes\r\nMinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\n"
            "KeyboardContrast=100\r\n");
  EXPECT_TRUE(written.ends_with("EventAltDblClick=SizeProp\r\n\r\n[PRegion2]\r\nRegionType=Space\r\nHeight=2\r\n"
                                "Fill=Recess\r\nUseAsDrag=0\r\n"))
      << written;
  profile.grid = 24;
  EXPECT_EQ(Written(profile).find("Grid="), std::string::npos);
}

TEST_F(EditorProfileTest, TheGridSetterTakesOnlyGridCodes) {
  struct Case {
    std::int32_t code, stored;
  } cases[] = {
      {0, 0},   {16, 16}, {23, 23}, {0x20, 0x20}, {0x27, 0x27}, {0x30, 0x30}, {0x37, 0x37},
      {24, 0},  {0x18, 0}, {0x40, 0}, {0x07, 0},  {-1, 0},     {0x120, 0},  {0x2F, 0},
  };
  for (const Case& c : cases) {
    EditorProfile profile;
    profile.grid = 20;
    profile.SetGrid(c.code);
    EXPECT_EQ(profile.grid, c.stored) << c.code;
  }
}

TEST_F(EditorProfileTest, ACopyHasItsOwnRegionsAndEverySetting) {
  EditorProfile profile;
  LoadFrom(profile, "[P]\r\nName=A\r\nRegionCount=2\r\nSnapPrevious=1\r\nMood=calm\r\n[PRegion1]\r\n"
                    "RegionType=Toolbar\r\nElementCount=1\r\nElement1=Play\r\n[PRegion2]\r\nRegionType=Tracks\r\n");
  const auto copy = profile.Copy();
  EXPECT_EQ(Written(*copy), Written(profile));
  EXPECT_EQ(copy->Kind(), EditorProfileKind::kArrangement);
  EXPECT_TRUE(copy->HasPlayButton());
  EXPECT_NE(copy->Regions().First(), profile.Regions().First());
  tarvik_test::DeliveryLog log;
  tarvik_test::RecordingSignal layout(log, "copy", Signal::kImmediate);
  layout.ConnectTo(copy->RegionsChanged);
  profile.Regions().First()->Changed.Emit();
  copy->Regions().Last()->Changed.Emit();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"copy"}));
}

TEST_F(EditorProfileTest, ANameChangeIsAnnouncedOnce) {
  EditorProfile profile;
  tarvik_test::DeliveryLog log;
  tarvik_test::RecordingSignal names(log, "name", Signal::kImmediate);
  names.ConnectTo(profile.NameChanged);
  profile.SetName(L"A");
  profile.SetName(L"A");
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"name"}));
}

}  // namespace
