#pragma once
// The application base installed as the window layer's application while
// it lives, with the start-up state the window layer asks about.

#include "app/platform/application_base.h"

class WindowedApplication : public ApplicationBase {
 public:
  WindowedApplication(std::wstring_view makerFolder, std::wstring_view productFolder);
  ~WindowedApplication() override;

  bool IsInitialised() const override { return initialised_; }

 protected:
  // Set by the application once its start-up is done: until then
  // activation changes are not passed on.
  void SetInitialised(bool initialised) noexcept { initialised_ = initialised; }

 private:
  bool initialised_ = false;
};
