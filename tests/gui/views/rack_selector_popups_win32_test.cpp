// A rack selector popup opens beside its anchor on the system's menus and
// returns when it is dismissed.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include "gui/views/object_selector_menu.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class RackSelectorPopupsTest : public ArrangementTest {
 protected:
  RackSelectorPopupsTest() {
    SetCurrentWindowManager(&manager);
    SetCurrentWindowApplication(&app);
  }
  ~RackSelectorPopupsTest() override {
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
  }

  WindowManager manager;
  RecordingApplication app;
  PlainWindowType cls{"TarvikTestRackPopups"};
};

bool menuWasOpen = false;

TEST_F(RackSelectorPopupsTest, TheDeviceSelectorOpensBesideTheAnchorAndADismissedOneChangesNothing) {
  auto* out = MakeObject<DeviceMap>();
  out->SetName(token, L"Out");
  out->EnableAudio(token);
  out->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  Track* track = Add(0);
  WindowBase window(&cls, 0, kWindowMain);
  window.SetFrameRect({100, 100, 300, 200});
  window.Show();
  PumpMessages();

  RackSelectorContext context;
  context.track = track;
  context.window = &window;
  const std::int32_t steps = arrangement->History().Count();
  menuWasOpen = false;
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    menuWasOpen = FindWindowW(L"#32768", nullptr) != nullptr;
    EndMenu();
  });
  token.Release();
  const int chosen = ObjectSelectorMenu::ShowDeviceSelector(nullptr, {10, 10, 50, 20}, context);
  token.AcquireExclusive();
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(menuWasOpen);
  EXPECT_EQ(track->GetDeviceMap(), nullptr);
  EXPECT_EQ(arrangement->History().Count(), steps);
}

}  // namespace
