#include "app/setup/new_project_settings.h"

#include <gtest/gtest.h>

#include "app/setup/path_placeholders.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

class NewProjectSettingsTest : public tarvik_test::SetupFileTest {
 protected:
  PlaceholderFolders places_{L"C:\\Docs", L"", L""};
};

TEST_F(NewProjectSettingsTest, TheDontChoicesSurviveARestart) {
  NewProjectSettings chosen;
  chosen.plugin = kNewProjectNoPlugins;
  chosen.arrangement = kNewProjectNoArrangement;
  const std::string text = SavedText([&](IniFile& setup) { chosen.Save(setup, places_); });
  EXPECT_EQ(text, "[NewProject]\r\nStereo=1\r\nSurround=0\r\nTemplateFile=\r\nPlugin=0\r\nArrangement=0\r\n");

  NewProjectSettings restarted;
  auto setup = SetupWith(text);
  EXPECT_TRUE(restarted.Load(*setup, places_));
  EXPECT_EQ(restarted, chosen);
}

TEST_F(NewProjectSettingsTest, Words) {
  struct Case {
    const char* lines;
    std::int32_t plugin;
    std::int32_t arrangement;
  };
  const Case cases[] = {
      {"Plugin=Build\r\nArrangement=Default\r\n", kNewProjectBuildPlugins, kNewProjectDefaultArrangement},
      {"Plugin=Load\r\n", kNewProjectLoadPlugins, kNewProjectArrangementDialog},
      {"Plugin=0\r\nArrangement=0\r\n", kNewProjectNoPlugins, kNewProjectNoArrangement},
      {"Plugin=load\r\nArrangement=default\r\n", kNewProjectUpdatePlugins, kNewProjectArrangementDialog},
      {"Plugin=00\r\nArrangement=\r\n", kNewProjectUpdatePlugins, kNewProjectArrangementDialog},
  };
  for (const Case& c : cases) {
    NewProjectSettings settings;
    settings.plugin = kNewProjectUpdatePlugins;
    settings.arrangement = kNewProjectArrangementDialog;
    auto setup = SetupWith(std::string("[NewProject]\r\n") + c.lines);
    settings.Load(*setup, places_);
    EXPECT_EQ(settings.plugin, c.plugin) << c.lines;
    EXPECT_EQ(settings.arrangement, c.arrangement) << c.lines;
  }
}

TEST_F(NewProjectSettingsTest, StereoIsTrueOnlyForOne) {
  for (const char* value : {"11", "2", "", "yes"}) {
    NewProjectSettings settings;
    auto setup = SetupWith(std::string("[NewProject]\r\nStereo=") + value + "\r\n");
    settings.Load(*setup, places_);
    EXPECT_FALSE(settings.stereo) << value;
  }
}

TEST_F(NewProjectSettingsTest, SecondLoadReportsNoChange) {
  auto setup = SetupWith("[NewProject]\r\nSurround=1\r\nTemplateFile=<Documents>\\T.tvk\r\n");
  NewProjectSettings settings;
  EXPECT_TRUE(settings.Load(*setup, places_));
  EXPECT_EQ(settings.templateFile, L"C:\\Docs\\T.tvk");
  EXPECT_FALSE(settings.Load(*setup, places_));
}

}  // namespace
