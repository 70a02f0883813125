#pragma once
// The process services: made by the program's entry point before anything
// else and destroyed after everything else. Prepares the error mode, OLE,
// the signal queue, the multimedia scheduler's entry points, the timer
// resolution and the palette's system colours, then makes and publishes the
// process-wide GUI objects.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/platform/platform_system_calls.h"

class ImageRegistry;

// The process-wide GUI objects the window layer provides. Each maker builds
// its object and publishes it in its process global; destroying what it
// returned clears that global again. An empty maker makes nothing.
struct PlatformGuiMakers {
  std::function<std::shared_ptr<void>()> windowManager;
  std::function<std::shared_ptr<void>()> dragImageState;
};

class Platform {
 public:
  explicit Platform(PlatformGuiMakers makers = {}, const PlatformSystemCalls& calls = SystemPlatformCalls());
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool OleInitialized() const { return oleInitialized_; }
  std::uint32_t TimerResolution() const { return timerResolution_; }

 private:
  const PlatformSystemCalls& calls_;
  bool oleInitialized_ = false;
  std::uint32_t timerResolution_ = 1;
  std::unique_ptr<ImageRegistry> imageRegistry_;
  std::shared_ptr<void> windowManager_;
  std::shared_ptr<void> dragImageState_;
};
