#pragma once
// The program's main window: the top-level frame of the window type named
// after the product, placed from [AppWindow] by the window layout, whose
// close box asks the application to quit. It shows the program's background
// while start-up runs, then its project window frame; it remembers one
// placement per screen layout.

#include <array>
#include <memory>

#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"

class ProjectWindowFrame;
class ProgramGuideParts;

class MainWindowBackground : public Widget {
 public:
  void Paint(Painter& painter, const Rect& clip) override;
};

class MainWindow : public WindowBase {
 public:
  static constexpr ColorValue kBackground = 0x00302820;
  static constexpr int kScreenCount = 4;

  explicit MainWindow(WindowClassRecord* cls);
  ~MainWindow() override;
  // The product name as the window's title, once the window exists.
  void ApplyTitle();
  void OnResized() override;
  // A hidden main window stops the engine's thread; showing does nothing.
  void OnShown(bool shown) override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) override;

  // The frame in place of the background, once start-up opened the projects.
  void ShowFrame();
  // The frame's project pages follow the open-project list at once (the
  // frame is shown first when it is not yet).
  void RebuildProjectPages();
  // Takes the frame down (at exit, before the window goes).
  void ReleaseFrame();
  // Keeps the current screen layout's placement (the restored rectangle of
  // a maximised or minimised window) and moves to layout n (0..3).
  void SwitchScreen(int screen);

  ProjectWindowFrame* Frame() const { return frame_.get(); }
  const Rect& Placement(int screen) const { return placements_[static_cast<std::size_t>(screen)]; }

 private:
  Widget* Root() const;
  Rect ScreenDefault() const;

  MainWindowBackground background_;
  std::unique_ptr<ProgramGuideParts> guide_;
  std::unique_ptr<ProjectWindowFrame> frame_;
  bool frameShown_ = false;
  std::array<Rect, kScreenCount> placements_{};
};
