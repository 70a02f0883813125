// Drawing the object browser's path header: the current folder's icon and
// name (in the selection colours while its menu is open), its stickie-note
// mark, the darkening while a drop onto it would be taken, and the edges.
#include <algorithm>
#include <string>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/objects/database_object.h"
#include "pages/browser/object_browser_list.h"

namespace {

constexpr std::int32_t kInset = 4;
constexpr std::uint8_t kDropShade = 128;

void DrawListPicture(Painter& painter, Point at, Bitmap& picture, const Rect& clip) {
  Rect part = clip;
  painter.DrawBitmapPart(at, part, picture, 255);
}

}  // namespace

void ObjectBrowserList::Paint(Painter& painter, const Rect& clip) {
  const Rect& h = header_;
  painter.FillSolidRect(h, ResolveThemeColor(ThemeColorRef(headerMenuOpen_ ? ThemePalette::kSelection
                                                                             : ThemePalette::kListBackground)),
                        clip);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (DatabaseObject* now = GetSubject(hold)) {
    const Rect text = HeaderTextRect(*now);
    if (const Bitmap* icon = now->GetIcon(headerMenuOpen_ ? 2 : 1))
      DrawListPicture(painter, {h.x + kInset, h.y + (h.height - icon->height) / 2}, const_cast<Bitmap&>(*icon), clip);
    const std::wstring& name = now->GetName();
    painter.SelectFont(font);
    painter.SetColor(
        ResolveThemeColor(ThemeColorRef(headerMenuOpen_ ? ThemePalette::kSelectionText : ThemePalette::kText)));
    Rect textClip;
    if (IntersectRectangles(textClip, text, clip))
      painter.DrawText(text, textClip, kTextCenterVertically, name.c_str(), name.size());
    if (const Rect mark = NoteMarkRect(hold); !mark.IsEmpty()) {
      // The mark stays inside the name's room.
      Rect markClip;
      if (IntersectRectangles(markClip, clip, text)) DrawListPicture(painter, {mark.x, mark.y}, ProgramSkin().noteSheet, markClip);
    }
  }
  if (headerDrop_) painter.FillRectClipped(h, 0x000000, kDropShade, clip);
  DrawEdgeShade(painter, 15, h, clip);
}
