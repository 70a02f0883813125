// Drawing the rows of an object list and its drop indicator.
#include <string>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/object_list_view.h"
#include "model/devices/parameter.h"
#include "model/objects/database_object.h"

namespace {

// The three colourings of the skin's row pictures: not selected, selected
// with focus, selected without focus.
int RowColouring(bool selected, bool focused) { return !selected ? 0 : (focused ? 1 : 2); }

void DrawRowPicture(Painter& painter, Point at, const Bitmap& picture, const Rect& clip, std::uint8_t alpha = 255) {
  Rect part = clip;
  painter.DrawBitmapPart(at, part, const_cast<Bitmap&>(picture), alpha);
}

// A box of the background colour with its edges shaded.
void DrawBevelBox(Painter& painter, const Rect& box, ColorValue color, const Rect& clip) {
  painter.FillSolidRect(box, color, clip);
  DrawTintedEdgeShade(painter, 15, box, clip, color);
}

}  // namespace

void ObjectListView::PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect,
                              const Rect& clip) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const std::int32_t height = std::max(list.RowHeight(), 1);
  const std::int32_t slot = row - list.ScrollPosition() / height;
  if (slot < 0 || slot >= static_cast<std::int32_t>(visibleRows_.size())) return;
  const VisibleRowRecord& record = *visibleRows_[static_cast<std::size_t>(slot)];
  auto* object = static_cast<DatabaseObject*>(record.object.Get());
  if (object == nullptr || record.row != row || RowObject(row) != object) return;

  const bool focused = list.IsFocused();
  const ColorValue background =
      ResolveThemeColor(selected ? (focused ? ThemeColorRef(4) : ThemeColorRef(6)) : list.backgroundColor);
  const ColorValue text =
      ResolveThemeColor(selected ? (focused ? ThemeColorRef(5) : ThemeColorRef(7)) : ThemeColorRef(3));
  const ColorValue line = BlendColors(text, background, 128);
  const int colouring = RowColouring(selected, focused);

  const ObjectRowGeometry geometry = RowGeometryAt(rowRect.y, record.depth);
  const std::int32_t x0 = geometry.IconX();

  // Tree lines: the row's own level joins the line to the icon; the levels
  // above go on where their ancestor has a later sibling.
  const std::int32_t own = geometry.LineX(0);
  const std::int32_t ownLength = (record.lineBits & 1) != 0 ? rowRect.height : rowRect.height / 2;
  painter.FillSolidRect({own, rowRect.y, 1, ownLength}, line, clip);
  painter.FillSolidRect({own, rowRect.y + rowRect.height / 2, x0 - own, 1}, line, clip);
  for (std::int32_t level = 1; level < record.depth && level < 32; ++level)
    if ((record.lineBits >> level & 1) != 0)
      painter.FillSolidRect({geometry.LineX(level), rowRect.y, 1, rowRect.height}, line, clip);

  if (record.hasChildren && skin != nullptr) {
    const Rect box = geometry.ExpanderBox();
    DrawBevelBox(painter, box, background, clip);
    const auto& images = object->IsExpanded(this) ? skin->ringArcB : skin->ringArcA;
    DrawRowPicture(painter, {box.x, box.y}, images[static_cast<std::size_t>(colouring)], clip);
  }

  std::int32_t textX = x0;
  if (const Bitmap* icon = object->GetIcon(selected ? (focused ? 2 : 3) : 1)) {
    DrawRowPicture(painter, {x0, geometry.CentredTop(icon->height)}, *icon, clip);
    textX = x0 + icon->width + 4;
  }

  const std::wstring name = GetRowText(token, object);
  painter.SelectFont(font);
  painter.SetColor(text);
  const Rect textRect{textX, rowRect.y, rowRect.Right() - textX, rowRect.height};
  Rect textClip;
  if (IntersectRectangles(textClip, textRect, clip))
    painter.DrawText(textRect, textClip, kTextCenterVertically, name.c_str(), name.size());

  if (skin == nullptr) return;
  if (showStickies && !object->GetNote().empty()) {
    const Bitmap& note = skin->noteSheet;
    const std::int32_t at = textX + painter.TextWidth(name.c_str(), name.size()) + 6;
    DrawRowPicture(painter, {at, rowRect.y + (rowRect.height - note.height) / 2}, note, clip);
  }

  const bool checkBoxes = showParameterStates && object->GetType() == ObjectType::Parameter &&
                          static_cast<Parameter*>(object)->GetKind() == parameter_kind::kPlugin;
  if (checkBoxes) {
    auto* parameter = static_cast<Parameter*>(object);
    const bool shown[2] = {parameter->IsShownInRack(), parameter->IsShownInMixer()};
    const Bitmap& check = skin->smallCheckMark[static_cast<std::size_t>(selected ? (focused ? 2 : 3) : 0)];
    for (int box = 0; box < 2; ++box) {
      const Point image = geometry.CheckImageAt(box);
      DrawBevelBox(painter, {image.x - 1, image.y - 1, check.width + 2, check.width + 2}, background, clip);
      if (shown[box]) DrawRowPicture(painter, image, check, clip);
    }
  }

  const bool active = activeObject.Get() == static_cast<RefTarget*>(object);
  if (active || markedIds.count(object->GetId()) != 0) {
    const Bitmap& mark = skin->pin[static_cast<std::size_t>(colouring)];
    const std::uint8_t alpha = active && !dimActiveMark ? 255 : 64;
    DrawRowPicture(painter, {geometry.MarkX(mark.width, checkBoxes), geometry.CentredTop(mark.height)}, mark, clip,
                   alpha);
  }
}

void ObjectListView::PaintDropIndicator(Painter& painter, const Rect& clip) {
  if (dropRow == -1) return;
  const Rect& area = list.ContentRect();
  const std::int32_t height = list.RowHeight();
  const std::int32_t y0 = dropRow * height - list.ScrollPosition();
  if (dropIntoRow) {
    painter.FillRectClipped({area.x, y0, area.width, height}, 0, 128, clip);
    return;
  }
  const std::int32_t d = height / 2;
  for (std::int32_t i = 0; i < d; ++i) {
    const std::uint8_t alpha = DropBandAlpha(i, d);
    painter.FillRectClipped({area.x, y0 + i, area.width, 1}, 0, alpha, clip);
    painter.FillRectClipped({area.x, y0 - 1 - i, area.width, 1}, 0, alpha, clip);
  }
}
