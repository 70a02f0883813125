#pragma once
// The small topmost window that tells the user what the instance loader is
// doing while a pass loads, releases or settles plug-ins ("Loading ..."). It
// only displays: no buttons, no cancelling. The loader creates it on the
// GUI thread, shows it, and hides and deletes it when the pass is done.
// Where the user moved it is remembered for the next pass (not stored).

#include "core/signals/signal.h"
#include "devices/hosting/instances/loader_services.h"
#include "gui/controls/static_text_control.h"
#include "gui/geometry/rect.h"
#include "gui/windows/window_base.h"

class InstanceLoader;

class PluginLoadDialog : public WindowBase, public LoadProgressWindow {
 public:
  static constexpr int kResourceId = 1082;
  static constexpr int kTextControlId = 2450;

  explicit PluginLoadDialog(InstanceLoader& loader);
  ~PluginLoadDialog() override;

  bool LoadSettings(IniFile& /*ini*/, std::string_view /*section*/) override { return true; }
  bool SaveSettings(IniFile& /*ini*/, std::string_view /*section*/) override { return true; }
  // First time centred over the main window, afterwards at the last
  // position; follows the loader's progress text while shown.
  bool Show() override;
  // Remembers the position and stops following the progress.
  bool Hide() override;
  bool IsVisible() const override { return IsShown(); }

  // The loader's progress text into the text control.
  void UpdateText();

  StaticTextControl& Text() { return text_; }
  // The remembered top-left corner (x 32767 before the first hiding).
  static Point LastPosition();
  static void ForgetLastPosition();

 private:
  static void UpdateThunk(void* owner) { static_cast<PluginLoadDialog*>(owner)->UpdateText(); }

  StaticTextControl text_;
  InstanceLoader& loader_;
  SignalCallback progressListener_{this, &UpdateThunk};
};
