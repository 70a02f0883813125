#pragma once
// The application object of Tarvik.exe until the full application arrives:
// start-up opens the main window and starts the heartbeat, exit stops the
// heartbeat and closes the window.

#include <memory>

#include "app/platform/windowed_application.h"

class StartWindowClass;

class StartApplication : public WindowedApplication {
 public:
  explicit StartApplication(int showCommand);
  ~StartApplication() override;

  bool Init() override;
  void Exit() override;

 private:
  int showCommand_;
  std::unique_ptr<StartWindowClass> windowClass_;  // destroys its windows
};
