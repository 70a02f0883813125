#pragma once
// The tab of a fold-out panel: a push button whose face sticks out of one
// side of its panel body, drawn with a shaded face, the frame shadow of its
// side, an icon and one or two lines of text. Presses and clicks bubble to
// the parents as events (left press 0x80000015, left click 0x80000016, and
// with rightButton the right-button pair 0x80000017 and 0x80000018); the
// owners open and close the body in response.
//
// The widget rectangle is the face grown by the frame margins of the side;
// only the face takes clicks.

#include <array>
#include <cstdint>
#include <string>

#include "gui/bitmap/shared_ref.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/frame_image.h"
#include "gui/widgets/widget.h"

class Bitmap;
class DropDownSelector;
class Font;

class DropDownButton : public Widget {
 public:
  DropDownButton() = default;
  ~DropDownButton() override;

  // The frame margins (left, top, right, bottom) of a side; all 0 for a
  // value that is no side.
  static std::array<std::int32_t, 4> MarginsOf(std::int32_t side);
  // How much a row of a face h high is darkened, 24 at the top to 0 at the
  // bottom.
  static int RowDarkening(int row, int faceHeight);

  // The face in the parent's coordinates.
  Rect GetRect() const override;
  // Places the face; the widget rectangle becomes it grown by the margins.
  void SetRect(const Rect& face) override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HitTest(Point point) const override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;

  // No change for the same text; else stored and the button repainted.
  void SetText(const std::wstring& text);
  void SetSecondText(const std::wstring& text);
  // Repaints when the colour changes.
  void SetColor(ColorValue color);
  // Repaints when a font was set.
  void SetFont(const Font* font);
  // The selected look, while the body is shown.
  void SetSelected(bool selected);

  const Rect& Face() const { return face_; }
  const std::wstring& Text() const { return text_; }
  bool IsPressed() const { return pressed_; }
  bool IsSelected() const { return selected_; }
  FrameImage* CurrentFrame() const { return frameImage_.Get(); }

  // Side of the face that touches the body: 1 left, 2 top, 4 right, 8
  // bottom; any other value means no margins.
  std::int32_t side = 8;
  Rect label;  // icon and text, in the button's coordinates
  ColorValue color = ThemeColorRef(0);
  ColorValue textColor = ThemeColorRef(3);
  ColorValue selectedColor = ThemeColorRef(0);
  ColorValue selectedTextColor = ThemeColorRef(3);
  Bitmap* icon = nullptr;
  Bitmap* selectedIcon = nullptr;
  bool innerShadow = true;
  bool rightButton = false;
  DropDownSelector* owner = nullptr;

 private:
  bool Press(WidgetEvent& event, std::uint32_t code);
  bool Release(WidgetEvent& event, std::uint32_t code);
  // A frame image of the face size and side, taken anew when either changed.
  void UpdateFrameImage();
  void PaintFace(Painter& painter, const Rect& clip);

  SharedRef<FrameImage> frameImage_;
  Rect face_;
  std::wstring text_;
  std::wstring secondText_;
  const Font* font_ = nullptr;
  bool selected_ = false;
  bool pressed_ = false;
};
