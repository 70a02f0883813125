#include "app/reactions/rewire_devices_refresh.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "model/objects/folder.h"
#include "model/objects/model_signals.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "tests/devices/rewire/rewire_test_engine.h"

namespace {

std::vector<std::wstring> ReWireDeviceNamesOf(const Project& project) {
  std::vector<std::wstring> names;
  if (const DatabaseObject* reWire = project.FindReWireFolder())
    for (DatabaseObject* c = reWire->GetFirstChild(); c != nullptr; c = c->NextSibling()) names.push_back(c->GetName());
  return names;
}

class ReWireDevicesRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelSignals::Create();
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    for (int i = 0; i < 2; ++i) projects.Add(hold, new Project());
  }
  void TearDown() override {
    projects.CloseAll();
    SetTextCatalogue(nullptr);
    ModelSignals::Destroy();
  }

  TextCatalogue catalogue;
  ReWireTestEngine engine;
  OpenProjectList projects;
};

TEST_F(ReWireDevicesRefreshTest, EveryOpenProjectGetsTheNewDevicesOnce) {
  RefreshReWireDevices(projects, nullptr);
  for (Project* project : projects.Projects()) EXPECT_TRUE(ReWireDeviceNamesOf(*project).empty());

  auto host = engine.OpenHost();
  RefreshReWireDevices(projects, host.get());
  RefreshReWireDevices(projects, host.get());
  for (Project* project : projects.Projects())
    EXPECT_EQ(ReWireDeviceNamesOf(*project), (std::vector<std::wstring>{L"Tone A", L"Tone B"}));
}

}  // namespace
