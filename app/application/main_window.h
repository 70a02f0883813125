#pragma once
// The program's main window: the top-level frame of the window type named
// after the product, placed from [AppWindow] by the window layout, whose
// close box asks the application to quit. The project pages it hosts come
// with the project windows; until then its client area is the program's
// background.

#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"

class MainWindowBackground : public Widget {
 public:
  void Paint(Painter& painter, const Rect& clip) override;
};

class MainWindow : public WindowBase {
 public:
  static constexpr ColorValue kBackground = 0x00302820;

  explicit MainWindow(WindowClassRecord* cls);
  ~MainWindow() override;
  // The product name as the window's title, once the window exists.
  void ApplyTitle();
  void OnResized() override;

 private:
  MainWindowBackground root_;
};
