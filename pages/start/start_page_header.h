#pragma once
// The top row of the Start page: the File and View menu buttons and the
// pair of buttons that make the tiles larger or smaller, over the panel
// colour with a separator before the pair. Left or right clicks on a button
// go to the page through the click callback; presses are swallowed.

#include <cstdint>
#include <functional>

#include "gui/controls/button_control.h"

// Faces and widget rectangles of the four buttons.
struct StartPageHeaderPlan {
  Rect fileFace, fileBound;
  Rect viewFace, viewBound;
  Rect increaseFace, increaseBound;
  Rect decreaseFace, decreaseBound;
  std::int32_t separatorX = 0;
};
StartPageHeaderPlan PlanStartPageHeader(std::int32_t buttonSize, std::int32_t fileLabelWidth,
                                        std::int32_t viewLabelWidth, std::int32_t textPadding);

class StartPageHeader : public Widget {
 public:
  static constexpr std::int32_t kFileMenuId = 65594;          // start.filemenu
  static constexpr std::int32_t kViewMenuId = 65596;          // start.viewmenu
  static constexpr std::int32_t kIncreaseTileSizeId = 65598;  // start.increasetilesize
  static constexpr std::int32_t kDecreaseTileSizeId = 65599;  // start.decreasetilesize

  StartPageHeader();
  ~StartPageHeader() override;

  // The button size B, the text padding and the labels' font.
  void SetMetrics(std::int32_t buttonSize, std::int32_t textPadding, const Font* font);

  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;

  ButtonControl& FileButton() { return file_; }
  ButtonControl& ViewButton() { return view_; }
  const StartPageHeaderPlan& Plan() const { return plan_; }

  // Told the id of the button clicked.
  std::function<void(std::int32_t buttonId)> onClick;

 private:
  ButtonControl file_;
  ButtonControl view_;
  ButtonControl increase_;
  ButtonControl decrease_;
  std::int32_t buttonSize_ = 21;
  std::int32_t textPadding_ = 5;
  StartPageHeaderPlan plan_;
};
