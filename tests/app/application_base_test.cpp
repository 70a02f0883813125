/*
 * Checks that an ApplicationBase announces ticks, menu selection and hover changes to connected
 * listeners, and that the process-wide pointers to it follow its lifetime. No message loop runs
 * here: the signal tests call OnWakeMessage by hand and then read the counters that Notify raises.
 */
#include "app/platform/application_base.h"

#include <gtest/gtest.h>

#include "gui/widgets/widget.h"

namespace {

class TestApplication : public ApplicationBase {
 public:
  using ApplicationBase::ApplicationBase;
  bool Init() override { return true; }
  void Exit() override {}
};

TEST(ApplicationBaseSignals, WakeMessageDeliversTheTickSignal) {
  TestApplication application(L"", L"Tarvik");
  struct Counter : Signal {
    void Notify() override { ++count; }
    int count = 0;
  } listener;
  listener.ConnectTo(*application.TickSignal());
  application.OnWakeMessage();
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(application.Heartbeat().Countdown(), 0);
}

TEST(ApplicationBaseSignals, PublishedWhileItLives) {
  {
    // The inner block destroys the application, so the checks after it see the state its
    // destructor left.
    TestApplication application(L"", L"Tarvik");
    EXPECT_EQ(CurrentApplication(), &application);
    EXPECT_NE(CurrentSystemInfo(), nullptr);
    EXPECT_EQ(application.Version().productVersion.empty(), false);
  }
  EXPECT_EQ(CurrentApplication(), nullptr);
  EXPECT_EQ(CurrentSystemInfo(), nullptr);
}

TEST(ApplicationBaseSignals, MenuSelectionAndHoverChangesAreAnnounced) {
  TestApplication application(L"", L"Tarvik");
  struct Counter : Signal {
    void Notify() override { ++count; }
    int count = 0;
  } menu, hover;
  menu.ConnectTo(application.MenuSelectSignal());
  ASSERT_NE(application.HoverSignal(), nullptr);
  hover.ConnectTo(*application.HoverSignal());
  application.OnMenuSelect(40);
  application.OnMenuSelect(40);  // the same item again: no change
  application.OnWakeMessage();
  EXPECT_EQ(application.HighlightedMenuCommand(), 40);
  EXPECT_EQ(menu.count, 1);
  // Going from 40 back to 0 is a change too, so the count rises to 2.
  application.OnMenuSelect(0);
  application.OnWakeMessage();
  EXPECT_EQ(menu.count, 2);
  EXPECT_EQ(hover.count, 0);

  // The window layer announces hover changes through the installed
  // application's signal.
  SetCurrentWindowApplication(&application);
  Widget target;
  Widget::SetHovered(&target);
  Widget::SetHovered(nullptr);
  application.OnWakeMessage();
  // Uninstalls the application before it goes out of scope, so the window layer keeps no pointer
  // to a destroyed object.
  SetCurrentWindowApplication(nullptr);
  EXPECT_EQ(hover.count, 1) << "both changes delivered at once";
}

}  // namespace
