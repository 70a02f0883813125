#pragma once
// The window Tarvik.exe opens until the full application arrives: a main
// window whose widget tree is a title strip over two panels, laid out to
// the client area at every size change.

#include <memory>

#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"
#include "gui/skin/skin_image_ids.h"
#include "gui/windows/window_class_record.h"

// A widget filled with one colour.
class SolidPanel : public Widget {
 public:
  explicit SolidPanel(ColorValue color) : color_(color) {}
  void Paint(Painter& painter, const Rect& clip) override;

 private:
  ColorValue color_;
};

class StartWindowClass : public WindowClassRecord {
 public:
  StartWindowClass() : WindowClassRecord("TarvikMain", kProgramIconId, false) {}
  WindowBase* Create() override { return nullptr; }
};

class StartWindow : public WindowBase {
 public:
  // Colours and margins of the layout (the window test checks them).
  static constexpr ColorValue kBackground = 0x00302820;
  static constexpr ColorValue kStrip = 0x00806040;
  static constexpr ColorValue kLeftPanel = 0x00404040;
  static constexpr ColorValue kRightPanel = 0x00505868;
  static constexpr int kStripHeight = 40;
  static constexpr int kMargin = 8;
  static constexpr int kLeftWidth = 220;

  explicit StartWindow(WindowClassRecord* cls);
  ~StartWindow() override;
  void OnResized() override;

 private:
  SolidPanel root_{kBackground};
  SolidPanel strip_{kStrip};
  SolidPanel left_{kLeftPanel};
  SolidPanel right_{kRightPanel};
};
