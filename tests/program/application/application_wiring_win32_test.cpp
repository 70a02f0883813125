// What start-up and the program's services wire together: the scale
// table, the touch preference, the colour dialog's window type, the
// template lists that saving a template rescans and the surfaces' maker of
// parameter tracks.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "program/application/application.h"
#include "program/application/window_types.h"
#include "program/projects/application_save_services.h"
#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "devices/hosting/vst_host.h"
#include "devices/surfaces/surface_parameter_tracks.h"
#include "editor/view/editor_view_services.h"
#include "editor/tracks/parameter_tracks.h"
#include "gui/windows/common_color_dialog.h"
#include "gui/windows/window_manager.h"
#include "model/events/scale_table.h"
#include "tests/program/application/application_fixture_win32.h"

using namespace tarvik_test;

namespace {

class ApplicationWiringTest : public ApplicationLifecycleTest {};

TEST_F(ApplicationWiringTest, StartUpFillsTheScaleTableAndTheSetupCarriesTheTouchPreference) {
  PrepareDocuments({{"PreferTouchInput", "1"}});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  EXPECT_EQ(scale_table::KeyMask(2, 2), 0xAD6);  // D major
  EXPECT_EQ(TheSurfaceParameterTrackMaker(), &NewParameterTrack);
  ASSERT_NE(CurrentWindowManager(), nullptr);
  EXPECT_TRUE(CurrentWindowManager()->preferTouchInput);
  CurrentWindowManager()->preferTouchInput = false;
  {
    IniFile setup(SetupFile());
    ASSERT_TRUE(application->SaveSetup(setup));
  }
  application->Exit();
  EXPECT_EQ(IniFile(SetupFile()).GetValue("Settings", "PreferTouchInput"), std::optional<std::string>("0"));
}

// The editor views get the program's profiles, signals and settings with
// start-up, and lose them with the shutdown.
TEST_F(ApplicationWiringTest, StartUpGivesTheEditorViewsTheirServices) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const EditorViewServices& services = GetEditorViewServices();
  EXPECT_EQ(services.profiles, &application->EditorProfiles());
  EXPECT_GT(application->EditorProfiles().Count(), 0u);
  EXPECT_EQ(services.appearanceChanged, &application->AppearanceChanged);
  ASSERT_TRUE(services.autoPower && services.isPlaying && services.playPosition);
  EXPECT_EQ(services.autoPower(), application->General().autoPower);
  EXPECT_NE(services.normalFont, nullptr);
  application->Exit();
  EXPECT_EQ(GetEditorViewServices().profiles, nullptr);
}

// A plug-in that asks for idle on the GUI thread runs the program's tick;
// from any other thread it gets its answer at once.
TEST_F(ApplicationWiringTest, APluginsIdleRequestRunsTheTickOnTheGuiThreadOnly) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  struct Ticks {
    static void Hit(void* self) { ++static_cast<Ticks*>(self)->count; }
    int count = 0;
    SignalCallback callback{this, &Hit};
  } ticks;
  ticks.callback.ConnectTo(*application->TickSignal());
  VstHost* host = VstHost::Current();
  ASSERT_NE(host, nullptr);
  std::thread([host] { host->IdleModules(nullptr); }).join();
  EXPECT_EQ(ticks.count, 0);
  host->IdleModules(nullptr);
  EXPECT_EQ(ticks.count, 1);
  application->Exit();
}

TEST_F(ApplicationWiringTest, TheColorDialogTypeMakesTheColorDialog) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  {
    std::unique_ptr<WindowBase> made(application->GetWindowType(Application::kColorDialogType)->Create());
    EXPECT_NE(dynamic_cast<CommonColorDialog*>(made.get()), nullptr);
  }
  application->Exit();
}

// The save commands report a new template through the services; the lists
// the menus show are scanned again.
TEST_F(ApplicationWiringTest, SavedTemplatesReachTheTemplateLists) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const ProjectSaveServices services = ApplicationSaveServices(*application);
  struct Case {
    FolderPath root;
    const std::function<void()>& changed;
    const TemplateList& list;
  };
  const Case cases[] = {
      {FolderPath::kProjectTemplateRoot, services.projectTemplatesChanged, application->ProjectTemplates()},
      {FolderPath::kTrackTemplateRoot, services.trackTemplatesChanged, application->TrackTemplates()},
  };
  for (const Case& c : cases) {
    const std::wstring path = JoinPath(application->Folders().Path(c.root), L"Saved now.tvk");
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    ASSERT_TRUE(c.changed);
    c.changed();
    EXPECT_NE(std::find(c.list.names.begin(), c.list.names.end(), L"Saved now"), c.list.names.end());
  }
  application->Exit();
}

}  // namespace
