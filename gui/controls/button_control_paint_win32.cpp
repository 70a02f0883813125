// Paints a button: its face, icon and one or two label lines.
#include <string_view>

#include "core/system/font.h"
#include "gui/controls/button_control.h"
#include "gui/painter/painter.h"

namespace {

// The painter's text flags for the button's side flags.
std::uint32_t ButtonTextFlagsOf(std::int32_t align) {
  // Right wins over left and bottom over top. Left or top alone adds no flag, and a missing side
  // means centring.
  std::uint32_t flags = 0;
  if ((align & kButtonAlignRight) != 0)
    flags |= kTextAlignRight;
  else if ((align & kButtonAlignLeft) == 0)
    flags |= kTextCenterHorizontally;
  if ((align & kButtonAlignBottom) != 0)
    flags |= kTextAlignBottom;
  else if ((align & kButtonAlignTop) == 0)
    flags |= kTextCenterVertically;
  return flags;
}

}  // namespace

// Face, icon and text are drawn in this order so that each lies over the one before. The face is
// skipped when no image can be had.
void ButtonControl::Paint(Painter& painter, const Rect& clip) {
  const Point faceOrigin{faceRect.x, faceRect.y};
  if (GeneratedImage* face = UpdateFaceImage())
    face->DrawAlpha(painter, faceOrigin, pressed ? 1 : 0, highlighted ? highlightFaceAlpha : faceAlpha, clip);

  const Rect content = ContentRect();
  Rect textArea = content;
  if (Bitmap* icon = IconToDraw()) {
    const PixelSize size = icon->Size();
    Rect iconClip = clip;
    painter.DrawBitmapPart(IconPosition(size), iconClip, *icon, CurrentIconAlpha());
    // Only text aligned to a side makes room for the icon: a 16-pixel icon takes 18 pixels from
    // the width. Centred text keeps the whole content area.
    if ((textAlign & (kButtonAlignLeft | kButtonAlignRight)) != 0) {
      if ((imageAlign & kButtonAlignRight) != 0) {
        textArea.width -= size.width + 2;
      } else {
        textArea.x += size.width + 2;
        textArea.width -= size.width + 2;
      }
    }
  }
  if (label.empty()) return;

  const Font* textFont = font != nullptr ? font : DefaultFont();
  painter.SelectFont(textFont);
  painter.SetColor(CurrentTextColor());
  Rect first = textArea;
  first.y += textFont != nullptr ? textFont->VerticalOffset() : 0;
  if (label2.empty()) {
    DrawLabelLine(painter, label, first, clip);
    return;
  }
  std::int32_t lineHeight = textFont != nullptr ? textFont->LineHeight() : 0;
  // Lines too tall for the content move closer together: height 20 with line height 14 gives a
  // step of 9.
  if (2 * lineHeight > content.height) lineHeight = (content.height - 2) / 2;
  // Both areas are one step shorter than the text area and lie one step apart, so together they
  // span its height and vertical alignment treats the lines as a block.
  first.height -= lineHeight;
  DrawLabelLine(painter, label, first, clip);
  Rect second = first;
  second.y += lineHeight;
  DrawLabelLine(painter, label2, second, clip);
}

void ButtonControl::DrawLabelLine(Painter& painter, const std::wstring& text, const Rect& area, const Rect& clip) {
  // The first tab splits the text; later ones stay in the shortcut part.
  const std::size_t tab = text.find(L'\t');
  if (tab == std::wstring::npos) {
    painter.DrawText(area, clip, ButtonTextFlagsOf(textAlign), text.data(), text.size());
    return;
  }
  // A name and a shortcut: the name at the left, the shortcut at the right.
  const std::int32_t inset = faceRect.height / 2;
  // Half the face height is kept free at both ends, 10 pixels for a height of 20. textAlign plays
  // no part in this branch.
  const Rect inner{area.x + inset, area.y, area.width - 2 * inset, area.height};
  painter.DrawText(inner, clip, kTextCenterVertically, text.data(), tab);
  painter.DrawText(inner, clip, kTextAlignRight | kTextCenterVertically, text.data() + tab + 1, text.size() - tab - 1);
}

void ButtonControl::PaintOver(Painter& painter, const Rect& clip) {
  // Takes the image already held instead of updating it, so nothing is overlaid until Paint has
  // obtained one.
  GeneratedImage* face = (highlighted ? highlightFaceImage : faceImage).Get();
  if (face != nullptr) face->DrawOverlay(painter, {faceRect.x, faceRect.y}, highlighted ? highlightFaceAlpha : faceAlpha, clip);
}
