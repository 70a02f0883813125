#include "app/platform/platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/threads/timer.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"

namespace {

// The system calls of one test, recording their order.
std::vector<std::string>* calls = nullptr;
MultimediaTimerCaps timerCaps;
MmSchedulerEntryPoints offered;
bool oleWorks = true;

void Record(std::string call) { calls->push_back(std::move(call)); }
void* FakeSet(const wchar_t*, std::uint32_t*) { return nullptr; }
int FakeRevert(void*) { return 1; }

const PlatformSystemCalls kFakeCalls = {
    [] { Record("error mode"); },
    [] {
      Record("ole");
      return oleWorks;
    },
    [] { Record("ole end"); },
    [] {
      Record("scheduler");
      return offered;
    },
    [] {
      Record("timer caps");
      return timerCaps;
    },
    [](std::uint32_t ms) { Record("begin " + std::to_string(ms)); },
    [](std::uint32_t ms) { Record("end " + std::to_string(ms)); },
    [] {
      Record("system colours");
      CurrentThemePalette().Set(16, 0x00112233);
    },
};

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() {
    calls = &recorded;
    timerCaps = {true, 1, 1000000};
    offered = {FakeSet, FakeRevert};
    oleWorks = true;
    saved0 = CurrentThemePalette().Get(0);
    saved16 = CurrentThemePalette().Get(16);
  }
  ~PlatformTest() override {
    CurrentThemePalette().Set(0, saved0);
    CurrentThemePalette().Set(16, saved16);
    calls = nullptr;
  }
  std::vector<std::string> recorded;
  ColorValue saved0 = 0, saved16 = 0;
};

// Records its making and destruction and whether the registry was there.
std::shared_ptr<void> MakeRecorded(const char* name) {
  Record(std::string("make ") + name + (CurrentImageRegistry() ? " after registry" : ""));
  return std::shared_ptr<void>(nullptr, [name](void*) { Record(std::string("destroy ") + name); });
}

TEST_F(PlatformTest, PreparesAndReleasesTheProcessInOrder) {
  {
    Platform platform({[] { return MakeRecorded("window manager"); }, [] { return MakeRecorded("drag image"); }},
                      kFakeCalls);
    EXPECT_TRUE(platform.OleInitialized());
    EXPECT_EQ(CurrentThemePalette().Get(0), 0x00112233u) << "system colours copied into the theme";
    EXPECT_NE(CurrentImageRegistry(), nullptr);
    EXPECT_TRUE(CurrentMmSchedulerEntryPoints().Available());
    EXPECT_EQ(MultimediaTimerResolution(), 1u);
    Record("running");
  }
  const std::vector<std::string> expected = {
      "error mode", "ole", "scheduler", "timer caps", "begin 1", "system colours",
      "make window manager after registry", "make drag image after registry", "running",
      "destroy drag image", "destroy window manager", "end 1", "ole end"};
  EXPECT_EQ(recorded, expected);
  EXPECT_EQ(CurrentImageRegistry(), nullptr);
  EXPECT_FALSE(CurrentMmSchedulerEntryPoints().Available());
}

TEST_F(PlatformTest, FailedOleIsNotUninitialised) {
  oleWorks = false;
  {
    Platform platform({}, kFakeCalls);
    EXPECT_FALSE(platform.OleInitialized());
  }
  EXPECT_EQ(recorded.back(), "end 1");
}

TEST_F(PlatformTest, SchedulerEntryPointsBothOrNeither) {
  const struct {
    MmSchedulerEntryPoints offered;
    bool kept;
  } cases[] = {
      {{FakeSet, FakeRevert}, true},
      {{FakeSet, nullptr}, false},
      {{nullptr, FakeRevert}, false},
      {{nullptr, nullptr}, false},
  };
  for (const auto& c : cases) {
    offered = c.offered;
    Platform platform({}, kFakeCalls);
    const MmSchedulerEntryPoints kept = CurrentMmSchedulerEntryPoints();
    EXPECT_EQ(kept.setThreadCharacteristics != nullptr, c.kept);
    EXPECT_EQ(kept.revertThreadCharacteristics != nullptr, c.kept);
  }
}

TEST_F(PlatformTest, TimerResolution) {
  const struct {
    MultimediaTimerCaps caps;
    std::uint32_t resolution;
  } cases[] = {
      {{true, 1, 1000000}, 1}, {{true, 0, 1000000}, 1}, {{true, 5, 1000000}, 5},
      {{true, 20, 10}, 10},    {{true, 0, 0}, 1},       {{false, 7, 9}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseTimerResolution(c.caps), c.resolution) << c.caps.smallestPeriod << " " << c.caps.largestPeriod;
  }
  timerCaps = {true, 4, 50};
  {
    Platform platform({}, kFakeCalls);
    EXPECT_EQ(platform.TimerResolution(), 4u);
    EXPECT_EQ(MultimediaTimerResolution(), 4u);
  }
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "end 4"), recorded.end()) << "the same period ends";
  SetMultimediaTimerResolution(1);
}

}  // namespace
