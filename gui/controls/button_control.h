#pragma once
// The program's general button and label: a generated face from the image
// registry inside a four-pixel shadow margin, an optional icon (scaled down
// when it does not fit), one or two lines of label text, normal and
// highlighted colours, and presses with mouse capture reported to the
// parents as events: left press 0x80000015, click 0x80000016, right press
// 0x80000017, right click 0x80000018 and, for drag-enabled buttons, drag
// start 0x80000019. Each carries the button as data1 and the flags of the
// mouse event (the drag start none).
//
// The widget rectangle is the face grown by the margin; only the face takes
// presses.

#include <cstdint>
#include <string>

#include "gui/bitmap/bitmap.h"
#include "gui/bitmap/shared_ref.h"
#include "gui/images/generated_image.h"
#include "gui/widgets/widget.h"

class Font;

// Side flags of the text and icon alignment; a missing horizontal or
// vertical flag centres that way.
enum ButtonAlignFlags : std::int32_t {
  kButtonAlignLeft = 1,
  kButtonAlignTop = 2,
  kButtonAlignRight = 4,
  kButtonAlignBottom = 8,
};

class ButtonControl : public Widget {
 public:
  static constexpr std::int32_t kShadowMargin = GeneratedImage::kShadowMargin;
  // Icon and text alpha of a disabled button.
  static constexpr std::uint8_t kDisabledAlpha = 64;

  ButtonControl() = default;
  ~ButtonControl() override;

  // Command id, face kind 5, right clicks, the drop-down arrow as icon;
  // attached to the parent when given.
  void Init(std::int32_t commandId, Widget* parent);
  // As Init, with the text left and the arrow right.
  void InitWithLabel(std::int32_t commandId, const std::wstring& text, Widget* parent);

  // The widget rectangle becomes the face grown by the margin, clipped to
  // the bound.
  void SetFaceRect(const Rect& face, const Rect& bound);
  // The face in the parent's coordinates.
  Rect GetRect() const override;
  // Places the face (no bound).
  void SetRect(const Rect& face) override;
  bool HitTest(Point point) const override;
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOver(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;

  void SetFaceKind(std::int32_t kind);
  void SetFaceVariant(std::int32_t variant);
  void SetFaceColor(ColorValue color, std::int32_t lightnessOffset, ColorValue text);
  void SetHighlightColor(ColorValue face, ColorValue text);
  void SetHorizontalPadding(std::int32_t leftInset, std::int32_t rightInset);
  void SetLabel(const std::wstring& text);
  void SetHighlighted(bool on);
  // Drops the scaled icon copies; after changing image or highlightImage.
  void ClearImages();
  void ReleaseFaceImages();

  // The face minus the content insets, in widget coordinates.
  Rect ContentRect() const;
  // The icon of the current state as drawn: the icon itself or its copy
  // scaled to fit the content; null without one.
  Bitmap* IconToDraw();
  // Where the icon of the size goes inside the content.
  Point IconPosition(PixelSize icon) const;
  // The face colour of the current state (resolved, lightness applied).
  ColorValue CurrentFaceColor() const;
  // The text colour as drawn: mixed toward the face colour by the alpha.
  ColorValue CurrentTextColor() const;
  std::uint8_t CurrentIconAlpha() const { return enabled ? imageAlpha : kDisabledAlpha; }

  const Rect& FaceRect() const { return faceRect; }
  bool IsPressed() const { return pressed; }
  bool IsHighlighted() const { return highlighted; }
  GeneratedImage* HeldFaceImage() const { return faceImage.Get(); }

  std::int32_t faceKind = 0;
  // The corner roundness of the face in percent: 100 rounds the short
  // side's ends fully, 0 leaves square corners (SetFaceVariant).
  std::int32_t faceVariant = 100;
  ColorValue faceColor = ThemeColorRef(2);
  std::int32_t faceLumOffset = 0;
  ColorValue textColor = ThemeColorRef(3);
  ColorValue highlightFaceColor = ThemeColorRef(4);
  ColorValue highlightTextColor = ThemeColorRef(5);
  std::int32_t contentInsets[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::int32_t textAlign = 0;
  std::int32_t imageAlign = 0;
  std::wstring label;
  std::wstring label2;
  const Font* font = nullptr;
  Bitmap* image = nullptr;
  Bitmap* highlightImage = nullptr;
  std::uint8_t faceAlpha = 255;
  std::uint8_t highlightFaceAlpha = 255;
  std::uint8_t textAlpha = 255;
  std::uint8_t imageAlpha = 255;
  bool acceptsRightClick = false;
  bool dragEnabled = false;

 protected:
  // Whether a press lands where the button takes it (its face).
  virtual bool OnFace(const WidgetEvent& event) const;
  void Send(std::uint32_t code, std::uint32_t flags);
  // The face image of the current state, taken anew when its size, colour,
  // kind or roundness changed.
  GeneratedImage* UpdateFaceImage();
  void DrawLabelLine(Painter& painter, const std::wstring& text, const Rect& area, const Rect& clip);

  Rect faceRect;
  SharedRef<GeneratedImage> faceImage;
  SharedRef<GeneratedImage> highlightFaceImage;
  Bitmap scaledImage;
  Bitmap scaledHighlightImage;
  bool highlighted = false;
  bool pressed = false;
  bool dragArmed = false;
};

// The largest size inside the content keeping the icon's aspect ratio, the
// width fitted first, then the height; the icon's own size when it fits.
PixelSize FitIconSize(PixelSize icon, PixelSize content);
