#pragma once
// The application base joined to the window layer: an application object
// that derives from this is also the one the widgets and windows ask, each
// of their questions answered by the base's own hook. Installed for the
// window layer while it lives.

#include "app/platform/application_base.h"
#include "gui/widgets/window_application.h"

class WindowedApplication : public ApplicationBase, public WindowApplication {
 public:
  WindowedApplication(std::wstring_view makerFolder, std::wstring_view productFolder);
  ~WindowedApplication() override;

  bool ExecuteCommand(int command) override { return ApplicationBase::ExecuteCommand(command); }
  void OnKeyPreview(int key, int flags) override { ApplicationBase::OnKeyPreview(key, flags); }
  bool OnUnhandledKeyDown(int key, int flags) override { return ApplicationBase::OnUnhandledKeyDown(key, flags); }
  void OnKeyAfter(int key, int flags) override { ApplicationBase::OnKeyAfter(key, flags); }
  bool OnControlKey(int key, int flags) override { return ApplicationBase::OnControlKey(key, flags); }
  void OnActivateApp(bool active) override { ApplicationBase::OnActivateApp(active); }
  void OnSystemColorsChanged() override { ApplicationBase::OnSystemColorsChanged(); }
  bool LoadSetup(IniFile& setup) override { return ApplicationBase::LoadSetup(setup); }
  bool SaveSetup(IniFile& setup) override { return ApplicationBase::SaveSetup(setup); }
  void Quit() override { ApplicationBase::Quit(); }
  Signal* TickSignal() override { return &ApplicationBase::TickSignal(); }
  void OnWakeMessage() override { ApplicationBase::OnWakeMessage(); }
  bool IsInitialised() const override { return initialised_; }

 protected:
  // Set by the application once its start-up is done: until then
  // activation changes are not passed on.
  void SetInitialised(bool initialised) noexcept { initialised_ = initialised; }

 private:
  bool initialised_ = false;
};
