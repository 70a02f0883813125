#include "app/setup/setup_upgrade.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/setup/editor_profile_list.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/profiles/navigator_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "editor/profiles/toolbar_region_type.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

// A profile's regions in a short form: kinds by their key, a Space with its
// height ("Space1"), as written by Describe.
std::string ProfileSections(int number, const std::string& regions) {
  std::istringstream words(regions);
  std::vector<std::string> list;
  for (std::string word; words >> word;) list.push_back(word);
  const std::string section = "Editor" + std::to_string(number);
  std::string text = "[" + section + "]\r\nRegionCount=" + std::to_string(list.size()) + "\r\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    text += "[" + section + "Region" + std::to_string(i + 1) + "]\r\n";
    if (list[i].rfind("Space", 0) == 0)
      text += "RegionType=Space\r\nHeight=" + list[i].substr(5) + "\r\n";
    else
      text += "RegionType=" + list[i] + "\r\n";
  }
  return text;
}

// Each region's key; the Space kind with its heights, fill and drag flag,
// the Navigator with its least and last height, the embedded editor with
// its last height, the toolbar with its element count.
std::string Describe(const EditorProfile& profile) {
  std::string text;
  for (const RegionType* r = profile.Regions().First(); r != nullptr; r = profile.Regions().Next(r)) {
    if (!text.empty()) text += " ";
    text += r->Key();
    switch (r->TypeId()) {
      case RegionKind::kSpace: {
        const auto& space = static_cast<const SpaceRegionType&>(*r);
        if (space.minHeight == 1 && space.lastHeight == 1) {
          text += "1";
          break;
        }
        text += std::to_string(space.minHeight) + "/" + std::to_string(space.maxHeight) + "/" +
                std::to_string(space.lastHeight) + (space.fill == SpaceFill::kBump     ? "Bump"
                                                    : space.fill == SpaceFill::kRecess ? "Recess"
                                                                                       : "") +
                (space.useAsDrag ? "Drag" : "");
        break;
      }
      case RegionKind::kNavigator:
        // The upgrade makes the kind's own descriptor, not a plain one.
        text += dynamic_cast<const NavigatorRegionType*>(r) != nullptr ? "" : "(plain)";
        text += "(" + std::to_string(r->minHeight) + "," + std::to_string(r->lastHeight) + ")";
        break;
      case RegionKind::kEmbeddedEditor:
        // Only the kind's own descriptor keeps its settings.
        text += dynamic_cast<const EmbeddedEditorRegionType*>(r) != nullptr ? "(" + std::to_string(r->lastHeight) + ")"
                                                                            : "(plain)";
        break;
      case RegionKind::kToolbar:
        text += "(" + std::to_string(static_cast<const ToolbarRegionType&>(*r).elementIds.size()) + ")";
        break;
      default: break;
    }
  }
  return text;
}

class SetupUpgradeTest : public tarvik_test::SetupFileTest {
 protected:
  ~SetupUpgradeTest() override { SignalQueue::DeliverPending(); }

  // The profiles after an upgrade of a file of that version (no key when
  // null) holding them.
  std::vector<std::string> Upgraded(const char* version, const std::vector<std::string>& profiles) {
    std::string text = "[Identity]\r\n";
    if (version != nullptr) text += std::string("ApplicationVersion=") + version + "\r\n";
    text += "[Settings]\r\nEditorCount=" + std::to_string(profiles.size()) + "\r\n";
    for (std::size_t i = 0; i < profiles.size(); ++i) text += ProfileSections(int(i) + 1, profiles[i]);
    auto setup = SetupWith(text);
    LoadEditorProfiles(*setup, list_);
    UpgradeSetup(*setup, list_);
    std::vector<std::string> described;
    for (std::size_t i = 0; i < list_.Count(); ++i) described.push_back(Describe(list_.At(i)));
    return described;
  }

  EditorProfileList list_{[] { return std::make_unique<EditorProfile>(); }};
};

const std::string kArrangement = "Toolbar TimeRuler Scrollbar Space1 Tracks";
const std::string kUnchanged = "Toolbar(0) TimeRuler Scrollbar Space1 Tracks";
const std::string kBothUpgrades =
    "Toolbar(0) Navigator(14,70) Space5/5/5BumpDrag TimeRuler Space2/2/2Recess Toolbar(11) Tracks EmbeddedEditor(260)";
const std::string kSecondUpgrade = "Toolbar(0) TimeRuler Scrollbar Space1 Space2/2/2Recess Toolbar(11) Tracks";

TEST_F(SetupUpgradeTest, TheVersionDecidesWhichUpgradesRun) {
  struct Case {
    const char* version;
    std::string result;
  };
  const Case cases[] = {
      {"2.15", kBothUpgrades},       {"2.15.7", kBothUpgrades},   {"1.99", kBothUpgrades},
      {" 2. 15", kBothUpgrades},     {"2.16", kSecondUpgrade},    {"2.25.0", kSecondUpgrade},
      {"2.26", kUnchanged},          {"3.0", kUnchanged},         {"3.1.2", kUnchanged},
      {nullptr, kUnchanged},         {"", kUnchanged},            {"2", kUnchanged},
      {"2,15", kUnchanged},          {"2 .15", kUnchanged},       {"v2.15", kUnchanged},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Upgraded(c.version, {kArrangement}), std::vector<std::string>{c.result})
        << (c.version != nullptr ? c.version : "(none)");
  }
}

TEST_F(SetupUpgradeTest, EachKindOfProfile) {
  struct Case {
    std::string before, after;
  };
  const Case cases[] = {
      // Generic: never changed.
      {"Toolbar TimeRuler Scrollbar Space1 Navigator", "Toolbar(0) TimeRuler Scrollbar Space1 Navigator(0,0)"},
      {"", ""},
      // The navigator's height by kind; a Space that is not one pixel stays.
      {"TimeRuler Notes Scrollbar Space2", "Navigator(14,30) Space5/5/5BumpDrag TimeRuler Notes Space2/2/2"},
      {"TimeRuler Curve", "Navigator(14,30) Space5/5/5BumpDrag TimeRuler Curve"},
      {"Channels Scrollbar TimeRuler", "Channels Navigator(14,50) Space5/5/5BumpDrag TimeRuler"},
      // The first ruler and the last scroll bar count.
      {"TimeRuler Scrollbar Space1 TimeRuler Scrollbar Space1 Notes",
       "Navigator(14,30) Space5/5/5BumpDrag TimeRuler Scrollbar Space1 TimeRuler Notes"},
      // Without a ruler the scroll bar stays and no navigator comes.
      {"Curve Scrollbar Space1", "Curve Scrollbar Space1"},
      // An embedded editor under every track list, the track toolbar above
      // the first one only.
      {"Tracks Mixer Tracks",
       "Space2/2/2Recess Toolbar(11) Tracks EmbeddedEditor(260) Mixer Tracks EmbeddedEditor(260)"},
      {"Mixer", "Mixer"},
  };
  for (const Case& c : cases) EXPECT_EQ(Upgraded("2.15", {c.before}), std::vector<std::string>{c.after}) << c.before;
}

TEST_F(SetupUpgradeTest, TheTrackToolbarHoldsTheTrackElements) {
  Upgraded("2.20", {kArrangement, "Notes Tracks"});
  for (std::size_t i = 0; i < list_.Count(); ++i) {
    const RegionTypeList& regions = list_.At(i).Regions();
    const RegionType* tracks = regions.Last();
    ASSERT_EQ(tracks->TypeId(), RegionKind::kTracks);
    const RegionType* toolbar = regions.Previous(tracks);
    ASSERT_EQ(toolbar->TypeId(), RegionKind::kToolbar);
    EXPECT_EQ(static_cast<const ToolbarRegionType*>(toolbar)->elementIds,
              (std::vector<std::int32_t>{65751, 65726, 65726, 65723, 65725, 65752, 65753, 65754, 65725, 65723, 65755}));
    EXPECT_EQ(toolbar->minHeight, 0);
    EXPECT_EQ(toolbar->lastHeight, 0);
  }
}

}  // namespace
