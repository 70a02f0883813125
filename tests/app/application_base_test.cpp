#include "app/platform/application_base.h"

#include <gtest/gtest.h>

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
    TestApplication application(L"", L"Tarvik");
    EXPECT_EQ(CurrentApplication(), &application);
    EXPECT_NE(CurrentSystemInfo(), nullptr);
    EXPECT_EQ(application.Version().productVersion.empty(), false);
  }
  EXPECT_EQ(CurrentApplication(), nullptr);
  EXPECT_EQ(CurrentSystemInfo(), nullptr);
}

}  // namespace
