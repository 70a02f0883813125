#pragma once
// A further project window (windows tree): the project window frame as the
// root widget over the whole client area, titled with its number among the
// windows of its type. Its settings are the frame's, in its window section.

#include <cstdint>
#include <functional>

#include "gui/windows/window_base.h"
#include "pages/frame/project_window_frame.h"

class ProjectWindow : public WindowBase {
 public:
  static constexpr std::uint32_t kFlags = kWindowGestures | kWindowAcceptsFiles | kWindowProjectFrame | kWindowResizable;
  static constexpr Rect kInitialFrame{50, 50, 800, 600};

  // The frame's environment is made for the window being built.
  using EnvironmentMaker = std::function<FrameEnvironment(WindowBase& window)>;
  ProjectWindow(WindowClassRecord* cls, const EnvironmentMaker& makeEnvironment);
  ~ProjectWindow() override;

  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) override;
  void OnResized() override;

  ProjectWindowFrame& Frame() { return frame_; }

 private:
  ProjectWindowFrame frame_;
};

// "Tarvik - Window #n".
std::wstring ProjectWindowTitle(int number);
