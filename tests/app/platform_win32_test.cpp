#include "app/platform/platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "core/threads/timer.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"

namespace {

TEST(PlatformOnWindows, PreparesTheRealProcess) {
  const UINT modeBefore = SetErrorMode(0);
  SetErrorMode(modeBefore);
  {
    Platform platform;
    const UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    EXPECT_EQ(mode & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
              static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
    EXPECT_TRUE(platform.OleInitialized());
    EXPECT_GE(MultimediaTimerResolution(), 1u);
    EXPECT_EQ(CurrentThemePalette().Get(16), static_cast<ColorValue>(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(CurrentThemePalette().Get(ThemePalette::kPanelBackground), CurrentThemePalette().Get(16));
    EXPECT_EQ(CurrentThemePalette().Get(ThemePalette::kSelection), static_cast<ColorValue>(GetSysColor(COLOR_HIGHLIGHT)));
    const MmSchedulerEntryPoints scheduler = CurrentMmSchedulerEntryPoints();
    EXPECT_EQ(scheduler.setThreadCharacteristics == nullptr, scheduler.revertThreadCharacteristics == nullptr);
    EXPECT_NE(CurrentImageRegistry(), nullptr);
  }
  EXPECT_EQ(CurrentImageRegistry(), nullptr);
  SetErrorMode(modeBefore);
}

}  // namespace
