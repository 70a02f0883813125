#pragma once
// The program's tooltip: a few lines of text (or a content widget) in a
// translucent bubble with a drop shadow, placed beside an anchor rectangle
// on one side with a 16-pixel arrow pointing at it, flipped to the opposite
// side when there is no room and kept inside its parent. Place attaches it
// on top of the parent's children; its owner detaches it to hide it. A
// process-wide count tells how many bubbles are shown.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"

class Bitmap;
class Font;

// Sides of the anchor (the shading routines' side bits).
enum HintSide : std::int32_t {
  kHintLeft = 1,
  kHintAbove = 2,
  kHintRight = 4,
  kHintBelow = 8,
};

class HintBubble : public Widget {
 public:
  static constexpr std::int32_t kArrowSize = 16;
  static constexpr std::uint8_t kBackgroundAlpha = 240;

  HintBubble();
  ~HintBubble() override;

  // Removes the lines; the bubble is empty again.
  void Clear();
  void SetLayout(std::int32_t wrapWidth, std::int32_t margin, ColorValue textColor, ColorValue backgroundColor);
  // The text line by line (CR, LF or CR LF ends a line; an empty line adds
  // half a line height of space).
  void SetText(const std::wstring& text, const Font* font);
  void AddLine(const std::wstring& text, const Font* font);
  // Room below the lines: the bubble grows by the pixels.
  void AddHeight(std::int32_t pixels);
  // Places the bubble beside the anchor (parent coordinates) and attaches
  // it to the parent on top; false, and nothing changes, while it is empty.
  bool Place(const Rect& anchor, std::int32_t side, Widget& parent);

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;

  static int ShownCount() noexcept;

  std::int32_t Side() const { return side_; }
  // In the bubble widget's coordinates after placement.
  Rect BubbleRect() const { return {bubbleX_, bubbleY_, width_, height_}; }
  Point ArrowPosition() const { return {arrowX_, arrowY_}; }
  Bitmap* ArrowImage() const { return arrowImage_; }
  PixelSize BubbleSize() const { return {width_, height_}; }
  const std::vector<std::wstring>& Lines() const { return lines_; }
  const std::vector<std::int32_t>& LineOffsets() const { return lineOffsets_; }
  std::int32_t Margin() const { return margin_; }

  // Shown inside the bubble instead of the lines.
  Widget* content = nullptr;

 private:
  std::int32_t margin_ = 5;
  std::int32_t arrowX_ = 0;
  std::int32_t arrowY_ = 0;
  Bitmap* arrowImage_ = nullptr;
  std::int32_t wrapWidth_ = 0;
  ColorValue textColor_ = ThemeColorRef(3);
  ColorValue backgroundColor_ = 0xFFFFFFFF;
  std::vector<std::wstring> lines_;
  std::vector<const Font*> lineFonts_;
  std::vector<std::int32_t> lineOffsets_;
  std::int32_t bubbleX_ = 0;
  std::int32_t bubbleY_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t pendingGap_ = 0;
  std::int32_t side_ = 0;
  bool counted_ = false;
};
