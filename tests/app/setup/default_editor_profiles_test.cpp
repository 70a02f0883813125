// The editor profiles of the default setup text read into real profiles and
// written back: every profile and region section comes back equal in
// meaning.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "app/setup/default_setup_text.h"
#include "app/setup/editor_profile_list.h"
#include "core/signals/signal_queue.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

Sections ProfileSectionsOf(IniFile& setup) {
  Sections sections;
  for (const IniFile::KeyValue& entry : setup.AllEntries())
    if (entry.section.rfind("Editor", 0) == 0) sections[entry.section][entry.key] = entry.value;
  return sections;
}

class DefaultEditorProfilesTest : public tarvik_test::SetupFileTest {
 protected:
  ~DefaultEditorProfilesTest() override { SignalQueue::DeliverPending(); }

  // The text a load of that text and a save of the profiles give.
  std::string Resaved(const std::string& text) {
    EditorProfileList profiles([] { return std::make_unique<EditorProfile>(); });
    auto setup = SetupWith(text);
    EXPECT_TRUE(LoadEditorProfiles(*setup, profiles));
    return SavedText([&](IniFile& file) { profiles.Save(file); });
  }
};

TEST_F(DefaultEditorProfilesTest, ASaveKeepsTheMeaningOfEveryProfileAndRegion) {
  auto defaults = SetupWith(std::string(DefaultSetupText()));
  const Sections before = ProfileSectionsOf(*defaults);
  ASSERT_GT(before.size(), 100u);
  const std::string saved = Resaved(std::string(DefaultSetupText()));
  auto after = SetupWith(saved);
  Sections written = ProfileSectionsOf(*after);
  for (const auto& [section, keys] : before) {
    ASSERT_TRUE(written.contains(section)) << section;
    std::map<std::string, std::string>& out = written[section];
    for (const auto& [key, value] : keys) {
      // A fixed height's last height is written only when it differs.
      if (key == "LastHeight" && !out.contains(key)) {
        const auto height = keys.find("Height");
        if (height != keys.end() && height->second == value) continue;
      }
      EXPECT_EQ(out[key], value) << section << " " << key;
      out.erase(key);
    }
    for (const char* toggle : {"RegionToggleNavigator", "RegionToggleMarker", "RegionToggleTempo", "RegionToggleVelocity"})
      if (out.contains(toggle) && out[toggle] == "1") out.erase(toggle);
    EXPECT_TRUE(out.empty()) << section << " gained " << out.begin()->first;
  }
  EXPECT_EQ(written.size(), before.size());
  EXPECT_EQ(Resaved(saved), saved);
}

// The sections of a text whose RegionType is the kind, each as it stands
// in the text.
std::map<std::string, std::string> SectionTextsOfKind(const std::string& text, const std::string& kind) {
  std::map<std::string, std::string> sections;
  std::size_t at = 0;
  while ((at = text.find("\r\n[", at)) != std::string::npos) {
    const std::size_t start = at + 2;
    const std::size_t end = text.find("\r\n\r\n", start);
    const std::string section = text.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start);
    if (section.find("\r\nRegionType=" + kind + "\r\n") != std::string::npos)
      sections[section.substr(0, section.find("\r\n"))] = section;
    at = start;
  }
  return sections;
}

TEST_F(DefaultEditorProfilesTest, TheSectionsOfTheKindsWithOwnKeysComeBackByteForByte) {
  const std::string text(DefaultSetupText());
  const std::string resaved = Resaved(text);
  for (const auto& [kind, atLeast] : {std::pair<std::string, std::size_t>{"Tracks", 4}, {"EventList", 1}, {"Format", 8}, {"Notes", 2}}) {
    const auto before = SectionTextsOfKind(text, kind);
    ASSERT_GE(before.size(), atLeast) << kind;
    EXPECT_EQ(SectionTextsOfKind(resaved, kind), before) << kind;
  }
}

}  // namespace
