// The values the Preferences dialog edits start the same whether they come
// from the default setup text or from the records' own start values: a
// first start and a record that never read a setup file agree.
#include <gtest/gtest.h>

#include "app/setup/default_setup_text.h"
#include "app/setup/engine_preferences_section.h"
#include "app/setup/metronome_section.h"
#include "app/setup/path_placeholders.h"
#include "app/setup/recent_project_list.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/metronome_settings.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace preference_defaults_test {

class PreferenceDefaultsTest : public tarvik_test::SetupFileTest {};

TEST_F(PreferenceDefaultsTest, TheDefaultSetupHoldsTheRecordsStartValues) {
  if (DefaultSetupText().empty()) GTEST_SKIP() << "this program carries no default setup text";
  auto setup = SetupWith(std::string(DefaultSetupText()));
  EnginePreferences preferences;
  EXPECT_FALSE(LoadEnginePreferences(*setup, preferences));
  EXPECT_EQ(preferences, EnginePreferences{});
  MetronomeSettings metronome;
  EXPECT_FALSE(LoadMetronomeSettings(*setup, PlaceholderFolders{}, metronome));
  EXPECT_EQ(metronome, MetronomeSettings{});
  RecentProjectList recent;
  recent.Load(*setup, PlaceholderFolders{});
  EXPECT_EQ(recent.MaxCount(), RecentProjectList::kDefaultMaxCount);
}

}  // namespace preference_defaults_test
